#include "app/game_types.h"
int main() { tc::registerAllTypes(); return 0; }

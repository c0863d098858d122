/*
 * Stores the scene contract and resolves child paths written with slashes.
 */
#include "interaction/named.h"

namespace tc::kit {

namespace {
std::vector<ContractEntry>& contract() {
  // Built on first call, so namespace-scope declarations in other source files can register in
  // whatever order they are initialized.
  static std::vector<ContractEntry> entries;
  return entries;
}
}  // namespace

const std::vector<ContractEntry>& sceneContract() { return contract(); }

void detail::addToContract(ContractEntry e) { contract().push_back(std::move(e)); }

SceneObject& childAt(const SceneObject* o, const char* path) {
  if (!o) throw MissingReference(std::string("the child \"") + path + "\" of an empty reference");
  const SceneObject* at = o;
  std::string rest = path;
  // For "door/hint" the first pass finds door, the second hint.
  while (true) {
    size_t slash = rest.find('/');
    at = at->child(rest.substr(0, slash));
    if (slash == std::string::npos) return *const_cast<SceneObject*>(at);
    rest = rest.substr(slash + 1);
  }
}

}  // namespace tc::kit

#pragma once
// A shared library opened while the game runs rather than by the loader at
// start-up: each library the binary names costs milliseconds and megabytes
// before main, and the first frame needs few of them (SDL_image on the worker
// drawing the first pictures; libcurl, SDL_mixer and SDL_ttf after it). Opened
// once, kept for the life of the process.
//
// The functions a caller uses are listed once, as an X-macro, and bound into
// a table of typed pointers that a function gives out, opening the library on
// its first call:
//
//   #define TC_CURL_FUNCTIONS(X) X(curl_easy_init) X(curl_easy_cleanup)
//   struct CurlLibrary { TC_CURL_FUNCTIONS(TC_LIBRARY_POINTER) };
//   TC_LIBRARY_ACCESSOR(CurlLibrary, curlLibrary, TC_CURL_FUNCTIONS, "libcurl", "libcurl.so.4")
//
// gives `const CurlLibrary* curlLibrary(std::string& error)`: null, with
// `error` saying why, when the library cannot be opened. The browser build
// links every library into its one module: there the table holds the linked
// functions.
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One member of a table: a pointer of the function's own type, named as it.
#define TC_LIBRARY_POINTER(fn) decltype(&::fn) fn = nullptr;
// Binds every function of the list into `table` from `library`, naming the
// first one missing in `error`; false then.
#define TC_LIBRARY_BIND_ONE(fn) &&library.bind(table.fn, #fn, error)
#define TC_LIBRARY_BIND_ALL(LIST) (true LIST(TC_LIBRARY_BIND_ONE))
// A table member set to the linked function.
#define TC_LIBRARY_TAKE(fn) table.fn = &::fn;

#ifdef __EMSCRIPTEN__
#define TC_LIBRARY_ACCESSOR(Table, accessor, LIST, what, ...) \
  const Table* accessor(std::string&) {                       \
    static const Table linked = [] {                          \
      Table table;                                            \
      LIST(TC_LIBRARY_TAKE)                                   \
      return table;                                           \
    }();                                                      \
    return &linked;                                           \
  }
#else
// The names after `what` are the files tried, in turn.
#define TC_LIBRARY_ACCESSOR(Table, accessor, LIST, what, ...)                                                      \
  const Table* accessor(std::string& error) {                                                                      \
    static const LateLibrary<Table> late(                                                                          \
        {__VA_ARGS__}, what,                                                                                       \
        [](const SharedLibrary& library, Table& table, std::string& error) { return TC_LIBRARY_BIND_ALL(LIST); }); \
    return late.get(error);                                                                                        \
  }
#endif

namespace tc {

class SharedLibrary {
 public:
  // Tries each file name in turn (sonames: the search path finds them); null
  // with `error` naming every one tried when none opens.
  static std::unique_ptr<SharedLibrary> open(const std::vector<std::string>& names, std::string& error);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The address of `symbol`, or null.
  void* find(const char* symbol) const;
  // Binds `fn` to the symbol of that name: false (and `error` naming the
  // symbol and this library) when it is missing.
  template <class Fn>
  bool bind(Fn*& fn, const char* symbol, std::string& error) const {
    fn = reinterpret_cast<Fn*>(find(symbol));
    if (!fn) error = name_ + " has no " + symbol;
    return fn != nullptr;
  }
  const std::string& name() const { return name_; }

 private:
  SharedLibrary(void* handle, std::string name) : handle_(handle), name_(std::move(name)) {}
  void* handle_;
  std::string name_;
};

// A library and its table, opened and bound when made. Made as a function's
// static, it is opened once, on the first call, whichever thread makes it.
template <class Table>
class LateLibrary {
 public:
  // `what` names the library in the error; bind(library, table, error) fills the table.
  template <class Bind>
  LateLibrary(const std::vector<std::string>& names, const std::string& what, Bind bind) {
    library_ = SharedLibrary::open(names, failure_);
    if (library_ && !bind(std::as_const(*library_), table_, failure_)) library_.reset();
    if (!library_) failure_ = what + " cannot be loaded: " + failure_;
  }
  // The table; null with `error` saying why when the library could not be opened.
  const Table* get(std::string& error) const {
    if (!library_) error = failure_;
    return library_ ? &table_ : nullptr;
  }

 private:
  std::unique_ptr<SharedLibrary> library_;
  Table table_;
  std::string failure_;
};

}  // namespace tc

// A shared object for the module loading tests. It needs the C library, as
// every real one does, so a lookup by handle also searches that.
#include <cstdlib>

extern "C" int velmo_test_module_answer(int x) { return x * 2 + 1; }
extern "C" const char* velmo_test_module_env(const char* name) { return std::getenv(name); }

// A shared object for the module loading tests.
extern "C" int velmo_test_module_answer(int x) { return x * 2 + 1; }

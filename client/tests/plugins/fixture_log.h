// The test plug-ins report through files the test names in the environment.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void fixture_append(const char* env, const char* line) {
  const char* path = std::getenv(env);
  if (!path || !*path) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fputs(line, f);
    std::fputc('\n', f);
    std::fclose(f);
  }
}

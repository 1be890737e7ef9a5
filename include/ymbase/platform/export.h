#pragma once
// YM_API marks a class or function that the shared library exports; the
// library is built with hidden visibility, so every other symbol stays inside.
#define YM_API __attribute__((visibility("default")))

#pragma once
// The system's window and GL libraries (SDL's D-Bus link, Mesa and LLVM) keep small
// allocations for the life of the process and are unloaded before a leak check could name
// them. Calls into them run inside this scope, which hides their allocations from the leak
// checker of sanitizer builds; without a sanitizer it does nothing.

extern "C" {
void __lsan_disable() __attribute__((weak));
void __lsan_enable() __attribute__((weak));
}

namespace engine {

class DriverLeakScope {
 public:
  DriverLeakScope() {
    if (&__lsan_disable) __lsan_disable();
  }
  ~DriverLeakScope() {
    if (&__lsan_enable) __lsan_enable();
  }
  DriverLeakScope(const DriverLeakScope&) = delete;
  DriverLeakScope& operator=(const DriverLeakScope&) = delete;
};

}  // namespace engine

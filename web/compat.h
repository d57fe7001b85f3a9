// Forced into every file of the page's build: the C++ library of Debian's
// emscripten (libc++ 14) lacks std::make_unique_for_overwrite, which the
// reader uses; this gives the same thing until that library has it.
#pragma once
#if defined(__cplusplus) && !defined(__cpp_lib_smart_ptr_for_overwrite)
#include <memory>
#include <type_traits>
namespace std {
template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t n) {
    return unique_ptr<T>(new remove_extent_t<T>[n]);
}
template <class T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() {
    return unique_ptr<T>(new T);
}
}  // namespace std
#endif

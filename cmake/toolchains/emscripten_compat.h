// Taken into every translation unit of the emscripten build: what the
// libc++ of Debian's emscripten (LLVM 13's) lacks of the C++20 library the
// tree uses. Gone once emscripten ships a newer one.
#pragma once
#ifdef __cplusplus
#include <version>
#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif
#endif

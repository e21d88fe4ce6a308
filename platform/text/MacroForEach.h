/*
 * Applies a macro to each argument of a list, working around the rule that a macro does not expand
 * inside its own expansion. Each helper step emits one call and leaves a deferred call for the
 * rest, which the next rescan by PLATFORM_PP_EXPAND picks up.
 */
#pragma once

// PLATFORM_FOR_EACH(M, a, b, c) expands to M(a) M(b) M(c); it handles up to 342 arguments, enough for
// the longest enumerations and records. PLATFORM_FOR_EACH_ARG(M, x, a, b) expands to M(x, a) M(x, b).
#define PLATFORM_PP_PARENS ()
// Each level rescans four times and once more itself: 1, 5, 21, 85, then 341 scans. With the
// element from the first step that makes 342.
#define PLATFORM_PP_EXPAND(...)                                                                              \
    PLATFORM_PP_EXPAND4(PLATFORM_PP_EXPAND4(PLATFORM_PP_EXPAND4(PLATFORM_PP_EXPAND4(__VA_ARGS__))))
#define PLATFORM_PP_EXPAND4(...)                                                                             \
    PLATFORM_PP_EXPAND3(PLATFORM_PP_EXPAND3(PLATFORM_PP_EXPAND3(PLATFORM_PP_EXPAND3(__VA_ARGS__))))
#define PLATFORM_PP_EXPAND3(...)                                                                             \
    PLATFORM_PP_EXPAND2(PLATFORM_PP_EXPAND2(PLATFORM_PP_EXPAND2(PLATFORM_PP_EXPAND2(__VA_ARGS__))))
#define PLATFORM_PP_EXPAND2(...)                                                                             \
    PLATFORM_PP_EXPAND1(PLATFORM_PP_EXPAND1(PLATFORM_PP_EXPAND1(PLATFORM_PP_EXPAND1(__VA_ARGS__))))
#define PLATFORM_PP_EXPAND1(...) __VA_ARGS__

#define PLATFORM_FOR_EACH(macro, ...)                                                                        \
    __VA_OPT__(PLATFORM_PP_EXPAND(PLATFORM_PP_FOR_EACH_HELPER(macro, __VA_ARGS__)))
// AGAIN is not followed by a parenthesis until PARENS has expanded, so it waits for the next scan.
// __VA_OPT__ drops the tail after the last argument, which ends the recursion.
#define PLATFORM_PP_FOR_EACH_HELPER(macro, a1, ...)                                                          \
    macro(a1) __VA_OPT__(PLATFORM_PP_FOR_EACH_AGAIN PLATFORM_PP_PARENS(macro, __VA_ARGS__))
#define PLATFORM_PP_FOR_EACH_AGAIN() PLATFORM_PP_FOR_EACH_HELPER

#define PLATFORM_FOR_EACH_ARG(macro, arg, ...)                                                               \
    __VA_OPT__(PLATFORM_PP_EXPAND(PLATFORM_PP_FOR_EACH_ARG_HELPER(macro, arg, __VA_ARGS__)))
// The fixed arg is handed on at the front of every step.
#define PLATFORM_PP_FOR_EACH_ARG_HELPER(macro, arg, a1, ...)                                                 \
    macro(arg, a1) __VA_OPT__(PLATFORM_PP_FOR_EACH_ARG_AGAIN PLATFORM_PP_PARENS(macro, arg, __VA_ARGS__))
#define PLATFORM_PP_FOR_EACH_ARG_AGAIN() PLATFORM_PP_FOR_EACH_ARG_HELPER

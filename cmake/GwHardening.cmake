# Hardening flags of optimised builds (Release, RelWithDebInfo, MinSizeRel), on gw_flags:
#   -D_FORTIFY_SOURCE=2             checked string and memory functions (needs the optimiser)
#   -fstack-protector-strong        stack canaries
#   -Wformat -Werror=format-security
#   -Wl,-z,relro -Wl,-z,now         relocations read-only and bound at start
# The same set dpkg-buildflags gives with DEB_BUILD_MAINT_OPTIONS=hardening=+all (position
# independent executables are the compiler's default on Debian, and Qt asks for them anyway).
# GW_HARDENING=OFF leaves them out; a sanitized build leaves them out too, since fortified
# functions hide calls from AddressSanitizer. The Windows build has none of them: PE files have no
# RELRO, and MinGW's fortified functions and stack canaries need libssp-0.dll beside every program.
option(GW_HARDENING "Build optimised code with Debian's hardening flags" ON)
# GW_HARDENED: the flags are on for the optimised build types (the package test holds such a
# build's package to all of lintian's warnings).
set(GW_HARDENED OFF)
if(NOT GW_HARDENING OR GW_SANITIZE OR MSVC OR WIN32)
    return()
endif()
set(GW_HARDENED ON)

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
set(gw_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")

# -U first: a compiler that already defines the macro would warn about a redefinition.
target_compile_options(gw_flags INTERFACE
    "$<${gw_optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
    "$<${gw_optimised}:-Wformat;-Werror=format-security>")
check_cxx_compiler_flag(-fstack-protector-strong GW_HAVE_STACK_PROTECTOR)
if(GW_HAVE_STACK_PROTECTOR)
    target_compile_options(gw_flags INTERFACE "$<${gw_optimised}:-fstack-protector-strong>")
endif()
check_linker_flag(CXX "-Wl,-z,relro,-z,now" GW_HAVE_BIND_NOW)
if(GW_HAVE_BIND_NOW)
    target_link_options(gw_flags INTERFACE "$<${gw_optimised}:-Wl,-z,relro,-z,now>")
endif()

# Third-party pieces of the Windows build, taken from Debian's packages for the host.

# CLI11 is header-only; its folder alone is put on the include path (through a link in the build
# folder), never the host's /usr/include, whose C headers would shadow mingw-w64's.
set(cli11_include ${CMAKE_BINARY_DIR}/third-party/include)
file(MAKE_DIRECTORY ${cli11_include})
file(CREATE_LINK /usr/include/CLI ${cli11_include}/CLI SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${cli11_include})

# Boost's headers (Boost.CRC) the same way: only the boost folder, in a folder of its own.
set(boost_include ${CMAKE_BINARY_DIR}/third-party/boost-include)
file(MAKE_DIRECTORY ${boost_include})
file(CREATE_LINK /usr/include/boost ${boost_include}/boost SYMBOLIC)
add_library(Boost::headers INTERFACE IMPORTED)
target_include_directories(Boost::headers SYSTEM INTERFACE ${boost_include})

# toml++'s headers (merge recipes) the same way: only the toml++ folder.
set(tomlplusplus_include ${CMAKE_BINARY_DIR}/third-party/tomlplusplus-include)
file(MAKE_DIRECTORY ${tomlplusplus_include})
file(CREATE_LINK /usr/include/toml++ ${tomlplusplus_include}/toml++ SYMBOLIC)
add_library(tomlplusplus::headers INTERFACE IMPORTED)
target_include_directories(tomlplusplus::headers SYSTEM INTERFACE ${tomlplusplus_include})

# GoogleTest built from Debian's googletest sources.
if(BINQUELM_BUILD_TESTS)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/third-party/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()

# The Windows programs' tests run under Wine, in a prefix inside the build folder.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run ${CMAKE_BINARY_DIR}/wineprefix)
endif()

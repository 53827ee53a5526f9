# Where the program and its decoding helper live. The program finds the helper by a path
# relative to its own folder, the same once installed as in the build tree: executables
# are built into bin/ and the helper into the folder that relative path leads to.
include(GNUInstallDirs)

set(GC_INSTALL_HELPER_DIR ${CMAKE_INSTALL_LIBEXECDIR}/glyphcast)
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_BINDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
    OUTPUT_VARIABLE gc_full_bin_dir)
cmake_path(ABSOLUTE_PATH GC_INSTALL_HELPER_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
    OUTPUT_VARIABLE gc_full_helper_dir)
file(RELATIVE_PATH GC_HELPER_DIR_FROM_PROGRAM ${gc_full_bin_dir} ${gc_full_helper_dir})

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
cmake_path(ABSOLUTE_PATH GC_HELPER_DIR_FROM_PROGRAM BASE_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    NORMALIZE OUTPUT_VARIABLE GC_BUILD_HELPER_DIR)

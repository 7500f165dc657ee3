# The hardening Debian builds its packages with, on by default so that the programs
# the tests run and the ones a package holds are built the same way: fortified C
# library calls (checked copies into buffers of known size), a stack protector in
# every function with a local array, position-independent executables (PIE), and
# the relocations and symbol bindings done at start-up and then made read-only
# (full RELRO). `hardening-check` from devscripts, or readelf, shows them on a
# binary. The sanitizer and fuzzing builds bring their own checks, and the
# handheld's cross build stays as the console runs it best.
set(QW_HARDEN_DEFAULT ON)
if(CMAKE_CROSSCOMPILING OR QW_FUZZ OR NOT QW_SANITIZE STREQUAL "")
  set(QW_HARDEN_DEFAULT OFF)
endif()
option(QW_HARDEN "Build with the hardening flags of Debian's packages" ${QW_HARDEN_DEFAULT})

if(QW_HARDEN)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES C CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # The C library's fortified calls need the optimiser; a compiler that defines the
  # macro itself (as some distributions' do) would otherwise warn of a redefinition.
  add_compile_options(-fstack-protector-strong
                      "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro,-z,now)
endif()

# Two builds of one commit in different folders give the same bytes: __FILE__ names
# a source by its place in the tree, and the debug information names the folder each
# object was compiled in relative to the build folder. (The linker's build ID is a
# hash of the whole program, debug information included, and stripping keeps it.)
# The sources keep their full paths in the debug information, where debuggers find
# them; a Release build has none, so it is the same from any checkout.
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=
                    -fdebug-prefix-map=${CMAKE_BINARY_DIR}=.)

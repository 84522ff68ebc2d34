# Each folder of the engine is an object library; together they make libvern32.

include(CMakeDependentOption)
# The sanitizers' runtime belongs to the program, so under them the library cannot be complete.
cmake_dependent_option(VERN_NO_UNDEFINED "Refuse a library with undefined symbols" ON "NOT VERN_SANITIZE" OFF)

# vern_sources(<variable> <folder>): the C and C++ sources in and below a folder.
macro(vern_sources variable folder)
  file(GLOB_RECURSE ${variable} CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c)
endmacro()

# vern_add_layer(<name>): the sources of the current folder, as the target vern_<name>.
function(vern_add_layer name)
  vern_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT sources)
    return()
  endif()
  add_library(vern_${name} OBJECT ${sources})
  target_include_directories(vern_${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include
                                                 ${PROJECT_BINARY_DIR}/generated)
  set_property(GLOBAL APPEND PROPERTY VERN_LAYERS vern_${name})
endfunction()

# Makes vern32, the library, and vern_engine, the same code as an archive for tests that look inside.
function(vern_link_layers)
  get_property(layers GLOBAL PROPERTY VERN_LAYERS)
  set(version_script ${PROJECT_SOURCE_DIR}/cmake/exports.map)

  add_library(vern32 SHARED)
  target_link_libraries(vern32 PRIVATE ${layers})
  target_include_directories(vern32 INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
                                              $<INSTALL_INTERFACE:include>)
  target_link_options(vern32 PRIVATE LINKER:--version-script=${version_script} LINKER:-Bsymbolic-functions
                                     LINKER:--gc-sections $<$<BOOL:${VERN_NO_UNDEFINED}>:LINKER:--no-undefined>)
  set_target_properties(vern32 PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
                                          LINK_DEPENDS ${version_script})

  add_library(vern_engine STATIC EXCLUDE_FROM_ALL)
  target_link_libraries(vern_engine PUBLIC ${layers})

  add_dependencies(vern32 vern_font_files)
  add_dependencies(vern_engine vern_font_files)
endfunction()

# Stages a runnable game directory in the build tree: grumbit, a copy of data/, the font and the
# generated pictures and sounds. The settings archive is copied only when missing, so a player's
# saved keys survive rebuilds.

file(GLOB_RECURSE GRUMBIT_DATA_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
set(GRUMBIT_FONT_SOURCE /usr/share/fonts/truetype/freefont/FreeSansBold.ttf CACHE FILEPATH
    "Bold sans TrueType font staged as fonts/FreeUniversal-Bold.ttf")
set(GRUMBIT_FONT_COPYRIGHT /usr/share/doc/fonts-freefont-ttf/copyright CACHE FILEPATH
    "The font's licence, staged beside it as fonts/FreeUniversal-Bold.copyright")

add_custom_command(
  OUTPUT ${GRUMBIT_GAME_DIR}/.data-staged
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/data -DDEST=${GRUMBIT_GAME_DIR}
          -DFONT=${GRUMBIT_FONT_SOURCE} -DFONT_COPYRIGHT=${GRUMBIT_FONT_COPYRIGHT} -P ${PROJECT_SOURCE_DIR}/cmake/StageData.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${GRUMBIT_GAME_DIR}/.data-staged
  DEPENDS ${GRUMBIT_DATA_FILES} ${PROJECT_SOURCE_DIR}/cmake/StageData.cmake
  COMMENT "Staging game data in ${GRUMBIT_GAME_DIR}")

add_custom_target(stage_data ALL DEPENDS ${GRUMBIT_GAME_DIR}/.data-staged)

add_custom_target(stage_binary ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:grumbit> ${GRUMBIT_GAME_DIR}/grumbit
  DEPENDS grumbit stage_data)

# Data generators in tools/: every tools/*.cpp is a program that takes the game directory as its
# argument and writes its files there. They share the mesh and OBJ/MTL writer of tools/support/ and
# link only the libraries their pictures need; a generator not listed here needs none.
add_library(grumbit_tool_support STATIC ${PROJECT_SOURCE_DIR}/tools/support/Mesh.cpp
            ${PROJECT_SOURCE_DIR}/tools/support/ModelWriter.cpp)
target_include_directories(grumbit_tool_support PUBLIC ${PROJECT_SOURCE_DIR}/tools ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(grumbit_tool_support PUBLIC GLM_FORCE_CTOR_INIT)
target_link_libraries(grumbit_tool_support PUBLIC glm::glm)
set(GRUMBIT_TOOL_LIBRARIES_make_cartoon_ramp ${FREEIMAGE_LIBRARY})
set(GRUMBIT_TOOL_LIBRARIES_make_pictures ${FREEIMAGE_LIBRARY} Freetype::Freetype grumbit_base)

file(GLOB GRUMBIT_TOOL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/*.cpp)
foreach(tool_source ${GRUMBIT_TOOL_SOURCES})
  get_filename_component(tool_name ${tool_source} NAME_WE)
  add_executable(${tool_name} ${tool_source})
  target_include_directories(${tool_name} PRIVATE ${FREEIMAGE_INCLUDE_DIR})
  target_link_libraries(${tool_name} PRIVATE grumbit_tool_support ${GRUMBIT_TOOL_LIBRARIES_${tool_name}})
  add_custom_command(
    OUTPUT ${GRUMBIT_GAME_DIR}/.${tool_name}-done
    COMMAND ${tool_name} ${GRUMBIT_GAME_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${GRUMBIT_GAME_DIR}/.${tool_name}-done
    DEPENDS ${tool_name} stage_data
    COMMENT "Generating data with ${tool_name}")
  add_custom_target(run_${tool_name} ALL DEPENDS ${GRUMBIT_GAME_DIR}/.${tool_name}-done)
endforeach()

# What playing needs: the staged program and every generated file, without the tests and benchmarks.
set(GRUMBIT_GAME_TARGETS stage_binary)
foreach(tool_source ${GRUMBIT_TOOL_SOURCES})
  get_filename_component(tool_name ${tool_source} NAME_WE)
  list(APPEND GRUMBIT_GAME_TARGETS run_${tool_name})
endforeach()
add_custom_target(game DEPENDS ${GRUMBIT_GAME_TARGETS})

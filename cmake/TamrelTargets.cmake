# Helpers for the layered targets of src/.
#
# Every target of src/ compiles against an include root of its own in the build tree,
# build/include/<target>/, that holds links to the headers listed among its sources at
# their path below src/ (build/include/tamrel_db_sandbox/db/sandbox/Faults.h). Sources
# include "db/sandbox/Faults.h" whatever their own folder is; since no target exports
# src/ itself, a target sees only its own headers and those of the targets it links,
# and a forbidden include fails with "No such file or directory".
#
# A quoted include is looked up beside the including file first. The spelling with the
# full folder ("db/COCIStmt.h") never resolves that way from src/<folder>/, but a path
# relative to the includer ("sandbox/SandboxApi.h" in src/db/, "../db/...") would get
# around the roots: always write the path below src/.

set(TAMREL_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

# tamrel_include_root(<target> PUBLIC|PRIVATE [BASE <dir>])
# Links the target's listed headers into its include root and adds the root to the
# target (PUBLIC for libraries, PRIVATE for programs). Header paths are taken relative
# to BASE (default src/).
function(tamrel_include_root target scope)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "BASE" "")
    if(NOT arg_BASE)
        set(arg_BASE ${TAMREL_SOURCE_ROOT})
    endif()
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(links "")
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.h$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE header)
        cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${arg_BASE} OUTPUT_VARIABLE relative)
        set(link ${root}/${relative})
        cmake_path(GET link PARENT_PATH parent)
        file(MAKE_DIRECTORY ${parent})
        # A link, not a copy: an edited header is seen at once. Where links cannot be
        # made the header is copied, and a reconfigure refreshes it.
        file(CREATE_LINK ${header} ${link} SYMBOLIC COPY_ON_ERROR)
        list(APPEND links ${link})
    endforeach()
    # A header taken off the list must stop resolving.
    file(GLOB_RECURSE present LIST_DIRECTORIES false ${root}/*)
    foreach(file IN LISTS present)
        if(NOT file IN_LIST links)
            file(REMOVE ${file})
        endif()
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()

# tamrel_warn_unlisted([<subfolder>...])
# Warns about *.cpp and *.h files of the current folder (or of the subfolders given) that
# no target of this folder lists: sources are listed by hand, and a forgotten one would
# otherwise be silently left out.
function(tamrel_warn_unlisted)
    get_directory_property(targets BUILDSYSTEM_TARGETS)
    set(listed "")
    foreach(target IN LISTS targets)
        get_target_property(sources ${target} SOURCES)
        foreach(source IN LISTS sources)
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE
                       OUTPUT_VARIABLE absolute)
            list(APPEND listed ${absolute})
        endforeach()
    endforeach()
    set(folders "")
    foreach(folder IN LISTS ARGN)
        list(APPEND folders ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    endforeach()
    if(NOT folders)
        set(folders ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    set(present "")
    foreach(folder IN LISTS folders)
        file(GLOB files ${folder}/*.cpp ${folder}/*.h)
        list(APPEND present ${files})
    endforeach()
    foreach(file IN LISTS present)
        if(NOT file IN_LIST listed)
            cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE name)
            cmake_path(RELATIVE_PATH CMAKE_CURRENT_LIST_FILE BASE_DIRECTORY ${PROJECT_SOURCE_DIR}
                       OUTPUT_VARIABLE list_file)
            message(WARNING "${name} is not built: list it in ${list_file}")
        endif()
    endforeach()
endfunction()

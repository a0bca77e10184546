# Recreates ROOT with one empty home per case (CASES, comma separated), each with the
# build's scrambled catalog linked in as Config/.
file(REMOVE_RECURSE ${ROOT})
string(REPLACE "," ";" cases "${CASES}")
foreach(case ${cases})
    file(MAKE_DIRECTORY ${ROOT}/${case})
    if(EXISTS ${CONFIG})
        file(CREATE_LINK ${CONFIG} ${ROOT}/${case}/Config SYMBOLIC)
    endif()
endforeach()

# cmake -DFILE=path -P print_size.cmake: prints the file's name and size.
file(SIZE "${FILE}" size)
get_filename_component(name "${FILE}" NAME)
message(STATUS "${name}: ${size} bytes")

// The translation unit that the shared precompiled headers are built with (see cmake/Vorn.cmake):
// the headers are the point, this file adds nothing.

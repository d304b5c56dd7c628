/*
 * Turns calls to cairo, pango, fontconfig and GLib into calls through a table of function pointers
 * filled at run time. One macro list names the functions: it is expanded here into the table's
 * fields and in the loader into one symbol lookup per field, while a define per function at the
 * foot sends a drawing source's plain call to its field. Such a call passes through drawing(),
 * which reads a shared atomic pointer and falls back to the loader while that is null. The order
 * matters: library headers first, then the table, then the defines, which would otherwise rewrite
 * the declarations they rest on.
 */
#pragma once

// cairo, pango and fontconfig, loaded when the first picture is drawn rather than when the
// program starts: they and what they need are some thirty shared libraries, and a start that
// draws nothing (vorn's, every test's) should not wait for the loader to map and bind them.
// Each source that draws includes this header instead of the libraries' own; a call such as
// cairo_create(…) then goes through the function the loader found.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <atomic>
#include <string>

// Every function of the libraries the pictures call (one left out fails the link: the libraries
// are not linked).
#define VORN_DRAWING_FUNCTIONS(X) \
  X(FcConfigAppFontAddFile) \
  X(FcConfigCreate) \
  X(FcConfigDestroy) \
  X(FcConfigGetFonts) \
  X(FcConfigParseAndLoadFromMemory) \
  X(FcInitLoadConfigAndFonts) \
  X(FcPatternGetString) \
  X(cairo_arc) \
  X(cairo_arc_negative) \
  X(cairo_clip) \
  X(cairo_clip_extents) \
  X(cairo_close_path) \
  X(cairo_create) \
  X(cairo_destroy) \
  X(cairo_fill) \
  X(cairo_get_matrix) \
  X(cairo_font_options_create) \
  X(cairo_font_options_destroy) \
  X(cairo_font_options_set_antialias) \
  X(cairo_font_options_set_hint_metrics) \
  X(cairo_font_options_set_hint_style) \
  X(cairo_image_surface_create) \
  X(cairo_image_surface_create_for_data) \
  X(cairo_image_surface_create_from_png) \
  X(cairo_image_surface_create_from_png_stream) \
  X(cairo_image_surface_get_data) \
  X(cairo_image_surface_get_format) \
  X(cairo_image_surface_get_height) \
  X(cairo_image_surface_get_stride) \
  X(cairo_image_surface_get_width) \
  X(cairo_line_to) \
  X(cairo_mask) \
  X(cairo_matrix_init) \
  X(cairo_move_to) \
  X(cairo_new_path) \
  X(cairo_paint) \
  X(cairo_paint_with_alpha) \
  X(cairo_pattern_create_for_surface) \
  X(cairo_pattern_destroy) \
  X(cairo_pattern_set_extend) \
  X(cairo_pattern_set_filter) \
  X(cairo_pop_group_to_source) \
  X(cairo_push_group) \
  X(cairo_rectangle) \
  X(cairo_recording_surface_create) \
  X(cairo_restore) \
  X(cairo_save) \
  X(cairo_scale) \
  X(cairo_set_line_cap) \
  X(cairo_set_line_join) \
  X(cairo_set_line_width) \
  X(cairo_set_matrix) \
  X(cairo_set_source) \
  X(cairo_set_source_rgb) \
  X(cairo_set_source_rgba) \
  X(cairo_status_to_string) \
  X(cairo_stroke) \
  X(cairo_surface_destroy) \
  X(cairo_surface_flush) \
  X(cairo_surface_mark_dirty) \
  X(cairo_surface_status) \
  X(cairo_surface_write_to_png) \
  X(cairo_surface_write_to_png_stream) \
  X(cairo_transform) \
  X(cairo_translate) \
  X(cairo_user_to_device) \
  X(g_list_free) \
  X(g_object_unref) \
  X(pango_attr_list_new) \
  X(pango_cairo_context_set_font_options) \
  X(pango_cairo_font_map_new_for_font_type) \
  X(pango_cairo_show_glyph_string) \
  X(pango_context_set_base_dir) \
  X(pango_context_set_font_description) \
  X(pango_context_set_language) \
  X(pango_context_set_round_glyph_positions) \
  X(pango_fc_font_map_set_config) \
  X(pango_font_describe) \
  X(pango_font_description_free) \
  X(pango_font_description_get_family) \
  X(pango_font_description_new) \
  X(pango_font_description_set_absolute_size) \
  X(pango_font_description_set_family) \
  X(pango_font_description_set_weight) \
  X(pango_font_get_metrics) \
  X(pango_font_map_create_context) \
  X(pango_font_map_load_font) \
  X(pango_font_metrics_get_ascent) \
  X(pango_font_metrics_get_descent) \
  X(pango_font_metrics_unref) \
  X(pango_glyph_string_free) \
  X(pango_glyph_string_new) \
  X(pango_item_free) \
  X(pango_itemize) \
  X(pango_language_from_string) \
  X(pango_shape_with_flags)

namespace ui::painting {

// One pointer per listed function, each under the function's own name, so a call through the table
// reads and type-checks like the direct one. The loader fills it field by field and publishes its
// address only when no lookup failed; a table got from drawing() therefore holds no null. Callers
// get it as const and share the one instance, which is not freed before the process ends.
struct DrawingFunctions {
// The type comes from the library header's own declaration, so a changed signature needs no edit
// here. The leading :: is needed because the field has the same name as the function: it makes
// decltype look at the global one. Since decltype does not evaluate its operand, naming the
// function here leaves no reference for the linker to resolve.
#define VORN_DRAWING_POINTER(name) decltype(&::name) name = nullptr;
  // No semicolon follows, as each expansion ends with its own: X(cairo_arc) becomes
  // decltype(&::cairo_arc) cairo_arc = nullptr; and so on down the list.
  VORN_DRAWING_FUNCTIONS(VORN_DRAWING_POINTER)
#undef VORN_DRAWING_POINTER
};

// Why the libraries cannot be loaded (what the loader said); empty once they are. Loads them.
std::string drawingLibrariesProblem();

// The slow path of drawing(). The load runs inside the initialisation of a function-local static,
// so threads that draw first at the same moment wait for one load and then store the same address.
// Its outcome is kept, failure included: installing the libraries later does not help a running
// process. drawingLibrariesProblem() shares that outcome but does not set the pointer below, so
// the first draw after it still comes here, without loading again. On a problem it prints the
// reason to stderr and aborts instead of returning.
const DrawingFunctions& loadDrawingFunctions();
// Set once the libraries are loaded. Atomic: any thread may draw first (the local marketplace's
// captcha pictures on its own threads, beside the app's main thread in the tests).
extern std::atomic<const DrawingFunctions*> loadedDrawingFunctions;

// The functions; the libraries are loaded on the first call. Drawing without them is a fault of
// the caller, which asks drawingLibrariesProblem() first: the process ends with what was missing.
inline const DrawingFunctions& drawing() {
  // Acquire pairs with the loader's release store: a thread that sees the address also sees the
  // pointers written into the table before it. With a relaxed load it could find the address and
  // still read unfilled fields.
  const DrawingFunctions* loaded = loadedDrawingFunctions.load(std::memory_order_acquire);
  // Null means only that nothing has been published yet, not that loading failed. Once the pointer
  // is set, a call costs one atomic load and a branch, which is why this part is inline and the
  // loading is not.
  return loaded ? *loaded : loadDrawingFunctions();
}

}  // namespace ui::painting

// The loader itself names the functions as they are.
#ifndef VORN_DRAWING_LOADER
#define FcConfigAppFontAddFile (::ui::painting::drawing().FcConfigAppFontAddFile)
// A macro's own name is not expanded again inside its replacement, so FcConfigCreate() becomes
// (::ui::painting::drawing().FcConfigCreate)() and stops there. The function list, however, must
// not be expanded below these defines: ::name would be rewritten too and no longer name the
// library's function. The loader expands it in its own source, and so switches them off.
#define FcConfigCreate (::ui::painting::drawing().FcConfigCreate)
#define FcConfigDestroy (::ui::painting::drawing().FcConfigDestroy)
#define FcConfigGetFonts (::ui::painting::drawing().FcConfigGetFonts)
#define FcConfigParseAndLoadFromMemory (::ui::painting::drawing().FcConfigParseAndLoadFromMemory)
#define FcInitLoadConfigAndFonts (::ui::painting::drawing().FcInitLoadConfigAndFonts)
#define FcPatternGetString (::ui::painting::drawing().FcPatternGetString)
#define cairo_arc (::ui::painting::drawing().cairo_arc)
#define cairo_arc_negative (::ui::painting::drawing().cairo_arc_negative)
#define cairo_clip (::ui::painting::drawing().cairo_clip)
#define cairo_clip_extents (::ui::painting::drawing().cairo_clip_extents)
#define cairo_close_path (::ui::painting::drawing().cairo_close_path)
#define cairo_create (::ui::painting::drawing().cairo_create)
// These defines take no parameters, so the name is also replaced where it stands without a call,
// as when it is handed over as a clean-up callback. It then yields the pointer held in the table,
// and evaluating it loads the libraries if need be. Write it without &: &cairo_destroy would be
// the address of the table's field, not of the function.
#define cairo_destroy (::ui::painting::drawing().cairo_destroy)
#define cairo_fill (::ui::painting::drawing().cairo_fill)
#define cairo_font_options_create (::ui::painting::drawing().cairo_font_options_create)
#define cairo_font_options_destroy (::ui::painting::drawing().cairo_font_options_destroy)
#define cairo_font_options_set_antialias (::ui::painting::drawing().cairo_font_options_set_antialias)
#define cairo_font_options_set_hint_metrics (::ui::painting::drawing().cairo_font_options_set_hint_metrics)
#define cairo_font_options_set_hint_style (::ui::painting::drawing().cairo_font_options_set_hint_style)
#define cairo_image_surface_create (::ui::painting::drawing().cairo_image_surface_create)
#define cairo_image_surface_create_for_data (::ui::painting::drawing().cairo_image_surface_create_for_data)
#define cairo_image_surface_create_from_png (::ui::painting::drawing().cairo_image_surface_create_from_png)
#define cairo_image_surface_create_from_png_stream (::ui::painting::drawing().cairo_image_surface_create_from_png_stream)
#define cairo_image_surface_get_data (::ui::painting::drawing().cairo_image_surface_get_data)
#define cairo_image_surface_get_format (::ui::painting::drawing().cairo_image_surface_get_format)
#define cairo_image_surface_get_height (::ui::painting::drawing().cairo_image_surface_get_height)
#define cairo_image_surface_get_stride (::ui::painting::drawing().cairo_image_surface_get_stride)
#define cairo_image_surface_get_width (::ui::painting::drawing().cairo_image_surface_get_width)
#define cairo_line_to (::ui::painting::drawing().cairo_line_to)
#define cairo_mask (::ui::painting::drawing().cairo_mask)
#define cairo_matrix_init (::ui::painting::drawing().cairo_matrix_init)
#define cairo_move_to (::ui::painting::drawing().cairo_move_to)
// The order here need not follow the list's, since fields are found by name. A new function needs
// both entries: with a define alone its first use does not compile, for want of the field; with a
// list entry alone calls still go straight to the library's symbol.
#define cairo_get_matrix (::ui::painting::drawing().cairo_get_matrix)
#define cairo_set_matrix (::ui::painting::drawing().cairo_set_matrix)
#define cairo_new_path (::ui::painting::drawing().cairo_new_path)
#define cairo_paint (::ui::painting::drawing().cairo_paint)
#define cairo_paint_with_alpha (::ui::painting::drawing().cairo_paint_with_alpha)
#define cairo_pattern_create_for_surface (::ui::painting::drawing().cairo_pattern_create_for_surface)
#define cairo_pattern_destroy (::ui::painting::drawing().cairo_pattern_destroy)
#define cairo_pattern_set_extend (::ui::painting::drawing().cairo_pattern_set_extend)
#define cairo_pattern_set_filter (::ui::painting::drawing().cairo_pattern_set_filter)
#define cairo_pop_group_to_source (::ui::painting::drawing().cairo_pop_group_to_source)
#define cairo_push_group (::ui::painting::drawing().cairo_push_group)
#define cairo_rectangle (::ui::painting::drawing().cairo_rectangle)
#define cairo_recording_surface_create (::ui::painting::drawing().cairo_recording_surface_create)
#define cairo_restore (::ui::painting::drawing().cairo_restore)
#define cairo_save (::ui::painting::drawing().cairo_save)
#define cairo_scale (::ui::painting::drawing().cairo_scale)
#define cairo_set_line_cap (::ui::painting::drawing().cairo_set_line_cap)
#define cairo_set_line_join (::ui::painting::drawing().cairo_set_line_join)
#define cairo_set_line_width (::ui::painting::drawing().cairo_set_line_width)
#define cairo_set_source (::ui::painting::drawing().cairo_set_source)
#define cairo_set_source_rgb (::ui::painting::drawing().cairo_set_source_rgb)
#define cairo_set_source_rgba (::ui::painting::drawing().cairo_set_source_rgba)
// Text that lives in the library itself, as this function's does, stays readable until the process
// ends, because the loader never closes its handles.
#define cairo_status_to_string (::ui::painting::drawing().cairo_status_to_string)
#define cairo_stroke (::ui::painting::drawing().cairo_stroke)
#define cairo_surface_destroy (::ui::painting::drawing().cairo_surface_destroy)
#define cairo_surface_flush (::ui::painting::drawing().cairo_surface_flush)
#define cairo_surface_mark_dirty (::ui::painting::drawing().cairo_surface_mark_dirty)
#define cairo_surface_status (::ui::painting::drawing().cairo_surface_status)
#define cairo_surface_write_to_png (::ui::painting::drawing().cairo_surface_write_to_png)
#define cairo_surface_write_to_png_stream (::ui::painting::drawing().cairo_surface_write_to_png_stream)
#define cairo_transform (::ui::painting::drawing().cairo_transform)
#define cairo_translate (::ui::painting::drawing().cairo_translate)
#define cairo_user_to_device (::ui::painting::drawing().cairo_user_to_device)
// GLib's and GObject's declarations, which the table's decltype needs, come in through pango's
// headers. No name is tied to a library: the loader tries its handles in order and takes the first
// match, so the list needs no grouping by library.
#define g_list_free (::ui::painting::drawing().g_list_free)
#define g_object_unref (::ui::painting::drawing().g_object_unref)
#define pango_attr_list_new (::ui::painting::drawing().pango_attr_list_new)
#define pango_cairo_context_set_font_options (::ui::painting::drawing().pango_cairo_context_set_font_options)
#define pango_cairo_font_map_new_for_font_type (::ui::painting::drawing().pango_cairo_font_map_new_for_font_type)
#define pango_cairo_show_glyph_string (::ui::painting::drawing().pango_cairo_show_glyph_string)
#define pango_context_set_base_dir (::ui::painting::drawing().pango_context_set_base_dir)
#define pango_context_set_font_description (::ui::painting::drawing().pango_context_set_font_description)
#define pango_context_set_language (::ui::painting::drawing().pango_context_set_language)
#define pango_context_set_round_glyph_positions (::ui::painting::drawing().pango_context_set_round_glyph_positions)
#define pango_fc_font_map_set_config (::ui::painting::drawing().pango_fc_font_map_set_config)
#define pango_font_describe (::ui::painting::drawing().pango_font_describe)
#define pango_font_description_free (::ui::painting::drawing().pango_font_description_free)
#define pango_font_description_get_family (::ui::painting::drawing().pango_font_description_get_family)
#define pango_font_description_new (::ui::painting::drawing().pango_font_description_new)
#define pango_font_description_set_absolute_size (::ui::painting::drawing().pango_font_description_set_absolute_size)
#define pango_font_description_set_family (::ui::painting::drawing().pango_font_description_set_family)
#define pango_font_description_set_weight (::ui::painting::drawing().pango_font_description_set_weight)
#define pango_font_get_metrics (::ui::painting::drawing().pango_font_get_metrics)
#define pango_font_map_create_context (::ui::painting::drawing().pango_font_map_create_context)
#define pango_font_map_load_font (::ui::painting::drawing().pango_font_map_load_font)
#define pango_font_metrics_get_ascent (::ui::painting::drawing().pango_font_metrics_get_ascent)
#define pango_font_metrics_get_descent (::ui::painting::drawing().pango_font_metrics_get_descent)
#define pango_font_metrics_unref (::ui::painting::drawing().pango_font_metrics_unref)
#define pango_glyph_string_free (::ui::painting::drawing().pango_glyph_string_free)
#define pango_glyph_string_new (::ui::painting::drawing().pango_glyph_string_new)
#define pango_item_free (::ui::painting::drawing().pango_item_free)
#define pango_itemize (::ui::painting::drawing().pango_itemize)
#define pango_language_from_string (::ui::painting::drawing().pango_language_from_string)
// Loading is all or nothing. Were this the one name the installed libraries lacked, the problem
// text would end in "none of them has pango_shape_with_flags", and even a picture that only fills
// a rectangle could not be drawn. So a function added here becomes a requirement for all drawing.
#define pango_shape_with_flags (::ui::painting::drawing().pango_shape_with_flags)
#endif

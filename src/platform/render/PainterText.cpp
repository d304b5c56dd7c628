// The characters of a text, drawn with pango in the font of every picture (emoji in the colour
// emoji font it falls back on), or in the bundle's font that the text's font names, each in the
// cell the font model gives it (a run that shows right to left, in the order it shows).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/Bundle.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/render/DrawingLibraries.h"
#include "platform/render/Painter.h"
#include "platform/render/PictureFont.h"

namespace ui::painting {

namespace {

// The font's monospaced face: its characters sit in cells of one or two halves of an em, as the
// font model gives them.
constexpr const char* kFamily = "WenQuanYi Micro Hei Mono";

// Bold is the regular face thickened, as the font has no bold of its own.
constexpr const char* kConfig =
    "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
    "<match target=\"font\"><test name=\"weight\" compare=\"less_eq\"><const>medium</const></test>"
    "<test target=\"pattern\" name=\"weight\" compare=\"more_eq\"><const>bold</const></test>"
    "<edit name=\"embolden\" mode=\"assign\"><bool>true</bool></edit></match></fontconfig>";

// The fonts pango draws with from one fontconfig configuration: a font map, a context on it
// (Chinese text, left to right, fixed hinting and antialiasing), and the fonts asked of it so far
// by family, size and weight.
struct FontSet {
  struct Entry {
    PangoFontDescription* description = nullptr;
    double ascent = 0;
    double descent = 0;
  };

  // Takes the configuration.
  explicit FontSet(FcConfig* config) : map(fontMap(config)), context(contextOf(map)) {}

  // A font map of fontconfig's fonts as the configuration has them (it takes the configuration).
  static PangoFontMap* fontMap(FcConfig* config) {
    PangoFontMap* made = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    // A font map made for FreeType fonts is fontconfig's (the checked cast would call into
    // GObject behind the loaded functions' back).
    pango_fc_font_map_set_config(reinterpret_cast<PangoFcFontMap*>(made), config);
    FcConfigDestroy(config);  // the font map holds it
    return made;
  }

  static PangoContext* contextOf(PangoFontMap* fonts) {
    PangoContext* made = pango_font_map_create_context(fonts);
    pango_context_set_language(made, pango_language_from_string("zh-cn"));
    pango_context_set_base_dir(made, PANGO_DIRECTION_LTR);
    pango_context_set_round_glyph_positions(made, FALSE);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(made, options);
    cairo_font_options_destroy(options);
    return made;
  }

  const Entry& get(const std::string& family, const Font& font) {
    auto key = std::make_tuple(family, static_cast<long>(font.pointSize * 64 + 0.5), font.isBold());
    auto it = entries.find(key);
    if (it != entries.end()) return it->second;
    Entry e;
    e.description = pango_font_description_new();
    pango_font_description_set_family(e.description, family.c_str());
    pango_font_description_set_absolute_size(e.description, font.pointSize * PANGO_SCALE);
    pango_font_description_set_weight(e.description, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    if (PangoFont* loaded = pango_font_map_load_font(map, context, e.description)) {
      PangoFontMetrics* metrics = pango_font_get_metrics(loaded, nullptr);
      e.ascent = pango_font_metrics_get_ascent(metrics) / static_cast<double>(PANGO_SCALE);
      e.descent = pango_font_metrics_get_descent(metrics) / static_cast<double>(PANGO_SCALE);
      pango_font_metrics_unref(metrics);
      g_object_unref(loaded);
    } else {
      e.ascent = font.pointSize * 0.94;
      e.descent = font.pointSize * 0.23;
    }
    return entries.emplace(std::move(key), e).first->second;
  }

  PangoFontMap* map = nullptr;
  PangoContext* context = nullptr;
  std::map<std::tuple<std::string, long, bool>, Entry> entries;
};

// A configuration of no fonts yet, that thickens the regular face for bold.
FcConfig* newFontsConfig() {
  FcConfig* config = FcConfigCreate();
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kConfig), FcFalse);
  return config;
}

// Tells the configuration of the picture font and, for what it lacks, the colour emoji font.
FcConfig* withPictureFonts(FcConfig* config) {
  for (const char* file : {pictureFontPath(), pictureEmojiFontPath()})
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file));
  return config;
}

// The family of the first face the configuration was told of from that file; empty when none.
std::string familyOfFile(FcConfig* config, std::string_view file) {
  const FcFontSet* added = FcConfigGetFonts(config, FcSetApplication);
  for (int i = 0; added && i < added->nfont; ++i) {
    FcChar8* path = nullptr;
    FcChar8* family = nullptr;
    if (FcPatternGetString(added->fonts[i], FC_FILE, 0, &path) == FcResultMatch &&
        std::string_view(reinterpret_cast<const char*>(path)) == file &&
        FcPatternGetString(added->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
      return reinterpret_cast<const char*>(family);
  }
  return {};
}

// The fonts an app's bundle brings (the files its Info.plist lists under UIAppFonts, by their
// paths in the bundle), as the phone registers them for the app: a text whose font names one of
// their families is drawn in it. They are kept apart from the picture font's set, so that a text
// in any other font is drawn as it would be without them; what they lack falls back on the
// picture fonts.
struct BundleFonts {
  std::set<std::string, std::less<>> families;
  std::optional<FontSet> fonts;  // none when the bundle brings no font

  explicit BundleFonts(const platform::Bundle& bundle) {
    const platform::Value listed = bundle.objectForInfoDictionaryKey("UIAppFonts");
    std::vector<std::pair<std::string, std::filesystem::path>> files;  // as listed, and where
    for (std::size_t i = 0; i < listed.count(); ++i) {
      const std::string name = listed[i].stringValue();
      std::error_code ec;
      auto file = bundle.resourcePath() / name;
      if (name.empty() || !std::filesystem::is_regular_file(file, ec))
        platform::logError("the font \"" + name + "\" the bundle lists is not in it");
      else
        files.emplace_back(name, std::move(file));
    }
    if (files.empty()) return;
    FcConfig* config = newFontsConfig();
    const auto faces = [config] {
      const FcFontSet* added = FcConfigGetFonts(config, FcSetApplication);
      return added ? added->nfont : 0;
    };
    for (const auto& [name, file] : files) {
      const int before = faces();
      FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
      if (faces() == before) platform::logError("the font \"" + name + "\" of the bundle cannot be read");
    }
    // The families of the faces added so far: the bundle's alone.
    if (FcFontSet* added = FcConfigGetFonts(config, FcSetApplication)) {
      for (int i = 0; i < added->nfont; ++i) {
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(added->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
          families.emplace(reinterpret_cast<const char*>(family));
      }
    }
    fonts.emplace(withPictureFonts(config));
  }
};

// The fonts of the process: the picture font's set (fontconfig told of the picture font and, for
// what it lacks, the colour emoji font, and nothing else, so that no other font of the machine
// takes part in what these two draw), and the bundle's fonts. A character none of them has is
// drawn in the font the machine's fontconfig substitutes for it, the box that names it only
// where none has it. Made on first use, kept.
struct FontLibrary {
  using Entry = FontSet::Entry;

  FontLibrary() : picture(pictureConfig(emojiFamily)) {
    attributes = pango_attr_list_new();
    glyphs = pango_glyph_string_new();
  }

  // The picture fonts' configuration, and the colour emoji font's family in it.
  static FcConfig* pictureConfig(std::string& emoji) {
    FcConfig* config = withPictureFonts(newFontsConfig());
    emoji = familyOfFile(config, pictureEmojiFontPath());
    return config;
  }

  // The machine's fonts as its fontconfig has them, substitutions and all: what a character
  // none of the process's fonts has is drawn with, where one of them has it. Made when first
  // needed (reading the machine's fonts takes a while); none when fontconfig has no configuration.
  PangoContext* systemContext() {
    if (!systemTried) {
      systemTried = true;
      if (FcConfig* config = FcInitLoadConfigAndFonts()) system = FontSet::contextOf(FontSet::fontMap(config));
    }
    return system;
  }

  // The fonts of the main bundle, registered when a picture is first drawn with that bundle.
  BundleFonts& bundleFonts() {
    const auto bundle = platform::Bundle::main();
    auto it = bundles.find(bundle->resourcePath());
    if (it == bundles.end()) it = bundles.emplace(bundle->resourcePath(), *bundle).first;
    return it->second;
  }

  // What a text in the font is drawn with: the set, the family asked of it (the bundle's font the
  // font names, else the picture font) and its entry.
  struct Face {
    FontSet* set = nullptr;
    std::string_view family;
    const Entry* entry = nullptr;
  };
  Face face(const Font& font) {
    // The system font's names are the picture font's: no bundle font can take them.
    if (font.name != Font::kSystem && font.name != Font::kSystemBold) {
      BundleFonts& bundle = bundleFonts();
      if (bundle.fonts && bundle.families.contains(font.name))
        return {&*bundle.fonts, font.name, &bundle.fonts->get(font.name, font)};
    }
    return {&picture, kFamily, &picture.get(kFamily, font)};
  }
  // The picture font's, whatever the font names.
  const Entry& pictureEntry(const Font& font) { return picture.get(kFamily, font); }
  // The colour emoji font at the font's size, loaded once a size; none without it.
  PangoFont* emojiFont(const Font& font) {
    if (emojiFamily.empty()) return nullptr;
    const auto key = std::lround(font.pointSize * 64);
    auto it = emojiFonts.find(key);
    if (it == emojiFonts.end()) {
      const Entry& entry = picture.get(emojiFamily, Font::systemFontOfSize(font.pointSize));
      it = emojiFonts.emplace(key, pango_font_map_load_font(picture.map, picture.context, entry.description)).first;
    }
    return it->second;
  }

  std::string emojiFamily;  // the colour emoji font's, as the picture set knows it
  FontSet picture;
  std::map<long, PangoFont*> emojiFonts;  // by size in 64ths of a point, kept
  std::map<std::filesystem::path, BundleFonts> bundles;
  bool systemTried = false;
  PangoContext* system = nullptr;
  PangoAttrList* attributes = nullptr;
  PangoGlyphString* glyphs = nullptr;
};

FontLibrary& library() {
  static FontLibrary* fonts = new FontLibrary();  // kept until the process ends
  return *fonts;
}

// Whether pango drew an item in the family it was asked for, rather than in one it fell back on.
bool isOfFamily(PangoFont* font, std::string_view wanted) {
  if (!font) return false;
  PangoFontDescription* description = pango_font_describe(font);
  const char* family = pango_font_description_get_family(description);
  const bool same = family && std::string_view(family) == wanted;
  pango_font_description_free(description);
  return same;
}

// Glyphs shaped in one font, held for drawing.
struct ShapedGlyphs {
  PangoFont* font = nullptr;
  PangoGlyphString* glyphs = nullptr;
};

// Draws the glyphs one after the other in the cell from `left` `cell` points wide: in its middle,
// or narrowed to it when wider. False, with nothing drawn, when a font lacks one of them.
bool drawnInCell(cairo_t* cr, const std::vector<ShapedGlyphs>& shaped, double left, double cell, double baseline) {
  int width = 0;  // pango units
  for (const auto& run : shaped) {
    for (int k = 0; k < run.glyphs->num_glyphs; ++k) {
      if (run.glyphs->glyphs[k].glyph & PANGO_GLYPH_UNKNOWN_FLAG) return false;
      width += run.glyphs->glyphs[k].geometry.width;
    }
  }
  const double wide = width / static_cast<double>(PANGO_SCALE);
  if (shaped.empty() || wide <= 0 || cell <= 0) return false;
  const double scale = std::min(1.0, cell / wide);
  cairo_save(cr);
  cairo_translate(cr, left + (cell - wide * scale) / 2, baseline);
  cairo_scale(cr, scale, scale);
  double pen = 0;
  for (const auto& run : shaped) {
    cairo_move_to(cr, pen, 0);
    pango_cairo_show_glyph_string(cr, run.font, run.glyphs);
    for (int k = 0; k < run.glyphs->num_glyphs; ++k) pen += run.glyphs->glyphs[k].geometry.width / static_cast<double>(PANGO_SCALE);
  }
  cairo_restore(cr);
  return true;
}

// Draws characters that neither picture font has in the font the machine's fontconfig
// substitutes, in their cell (see drawnInCell). False, with nothing drawn, when no font of the
// machine has all of them.
bool drawnInSystemFont(cairo_t* cr, std::string_view characters, const Font& font, double left, double cell,
                       double baseline) {
  auto& fonts = library();
  PangoContext* context = fonts.systemContext();
  if (!context || characters.empty() || cell <= 0) return false;
  pango_context_set_font_description(context, fonts.pictureEntry(font).description);
  const int length = static_cast<int>(characters.size());
  GList* items = pango_itemize(context, characters.data(), 0, length, fonts.attributes, nullptr);
  std::vector<ShapedGlyphs> shaped;
  for (GList* l = items; l; l = l->next) {
    auto* item = static_cast<PangoItem*>(l->data);
    PangoGlyphString* glyphs = pango_glyph_string_new();
    pango_shape_with_flags(characters.data() + item->offset, item->length, characters.data(), length, &item->analysis,
                           glyphs, PANGO_SHAPE_NONE);
    shaped.push_back({item->analysis.font, glyphs});
  }
  const bool whole = items && drawnInCell(cr, shaped, left, cell, baseline);
  for (const auto& run : shaped) pango_glyph_string_free(run.glyphs);
  for (GList* l = items; l; l = l->next) pango_item_free(static_cast<PangoItem*>(l->data));
  g_list_free(items);
  return whole;
}

// Draws an emoji sequence shaped whole in the colour emoji font, so that its parts make one glyph,
// in its cell (see drawnInCell). Pango's own choice of fonts would give the parts the picture font
// has (a keycap's digit) to that font and the rest to the emoji font, drawing neither whole.
// False, with nothing drawn, when the emoji font has no glyph for a part.
bool drawnAsEmoji(cairo_t* cr, std::string_view sequence, const Font& font, double left, double cell, double baseline) {
  auto& fonts = library();
  PangoFont* emoji = fonts.emojiFont(font);
  if (!emoji || sequence.empty()) return false;
  PangoAnalysis analysis{};
  analysis.font = emoji;
  analysis.gravity = PANGO_GRAVITY_SOUTH;
  analysis.script = PANGO_SCRIPT_COMMON;
  analysis.language = pango_language_from_string("zh-cn");
  PangoGlyphString* glyphs = pango_glyph_string_new();
  const int length = static_cast<int>(sequence.size());
  pango_shape_with_flags(sequence.data(), length, sequence.data(), length, &analysis, glyphs, PANGO_SHAPE_NONE);
  const bool whole = drawnInCell(cr, {{emoji, glyphs}}, left, cell, baseline);
  pango_glyph_string_free(glyphs);
  return whole;
}

// Whether a character of the font model (a grapheme cluster) is an emoji sequence: several
// characters that show as one emoji (joined emoji, a skin tone, a keycap, a flag, a tag
// sequence, a symbol asked to show as an emoji).
bool isEmojiSequence(std::string_view cluster) {
  std::size_t i = 0;
  platform::text::nextCodePoint(cluster, i);
  if (i >= cluster.size()) return false;
  for (i = 0; i < cluster.size();) {
    const char32_t c = platform::text::nextCodePoint(cluster, i);
    if (c == 0xFE0F || c == 0x20E3 || (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF)) return true;
  }
  return false;
}

// The text as pango may be given it: a control character (C0, DEL, C1: a NUL ends pango's run
// short and stops the process) and a byte that is no character take their cells as blank spaces,
// byte for byte, so that the characters keep the offsets the advances name. Texts come from
// outside (an offer's title, a pushed message) and hold what they hold.
std::string drawable(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t begin = i;
    const char32_t c = platform::text::nextCodePoint(text, i);
    const bool broken = c == 0xFFFD && i - begin != 3;
    if (broken || c < 0x20 || (c >= 0x7F && c <= 0x9F)) out.replace(begin, i - begin, i - begin, ' ');
  }
  return out;
}

// Whether a text may show anything right to left: it holds a direction control, or a character
// of a script written right to left (Hebrew, Arabic and the others).
bool mayTurnRightToLeft(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = platform::text::nextCodePoint(text, i);
    if (c < 0x0590) continue;
    if (c <= 0x08FF || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
        (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
        (c >= 0x1E800 && c <= 0x1EFFF))
      return true;
  }
  return false;
}

// Where each character's cell begins (points from the run's start): where the model puts it, in the
// text's order, unless part of the run shows right to left (a script written so, or a direction
// control), where the phone's reordering of the levels pango gives the characters puts it: from
// the highest level down to the lowest odd one, each stretch at that level or above turned round.
// Only the run is reordered, within the room the model gave it: a text's direction controls reach
// no further than its own run (a label's text, a piece of an attributed one, on its line).
std::vector<double> shownCells(PangoContext* context, PangoAttrList* attributes, std::string_view text,
                               const std::vector<std::pair<std::size_t, double>>& advances) {
  const std::size_t characters = advances.size() - 1;
  std::vector<double> left(characters);
  for (std::size_t c = 0; c < characters; ++c) left[c] = advances[c].second;
  if (!mayTurnRightToLeft(text)) return left;
  std::vector<int> levels(characters, 0);
  GList* items = pango_itemize(context, text.data(), 0, static_cast<int>(text.size()), attributes, nullptr);
  std::size_t c = 0;
  for (GList* l = items; l; l = l->next) {
    auto* item = static_cast<PangoItem*>(l->data);
    const auto from = static_cast<std::size_t>(item->offset);
    for (; c < characters && advances[c].first < from + static_cast<std::size_t>(item->length); ++c)
      if (advances[c].first >= from) levels[c] = item->analysis.level;
    pango_item_free(item);
  }
  g_list_free(items);
  const int highest = *std::max_element(levels.begin(), levels.end());
  if (highest == 0) return left;
  const int lowest = *std::min_element(levels.begin(), levels.end());
  std::vector<std::size_t> order(characters);
  for (std::size_t k = 0; k < characters; ++k) order[k] = k;
  for (int level = highest; level >= std::max(1, lowest % 2 ? lowest : lowest + 1); --level) {
    for (std::size_t i = 0; i < characters;) {
      if (levels[order[i]] < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < characters && levels[order[j]] >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  double at = 0;
  for (const std::size_t k : order) {
    left[k] = at;
    at += advances[k + 1].second - advances[k].second;
  }
  return left;
}

}  // namespace

double Painter::ascent(const Font& font) { return library().face(font).entry->ascent; }
double Painter::descent(const Font& font) { return library().face(font).entry->descent; }

void Painter::drawRun(std::string_view given, const std::vector<std::pair<std::size_t, double>>& advances,
                      const TextLook& look, double x, double baseline) {
  if (given.empty() || advances.size() < 2) return;
  std::string safe = drawable(given);
  auto& fonts = library();
  // advances: the start of each character (bytes, points), then the end of the run.
  const std::size_t characters = advances.size() - 1;
  const FontLibrary::Face face = fonts.face(look.font);
  pango_context_set_font_description(face.set->context, face.entry->description);
  const std::vector<double> cellLeft = shownCells(face.set->context, fonts.attributes, safe, advances);
  // An emoji sequence is shaped whole in the emoji font, as one glyph in its cell; its bytes are
  // then blanks to the rest, which keep their offsets.
  for (std::size_t c = 0; c < characters; ++c) {
    const std::size_t from = advances[c].first;
    const std::size_t length = advances[c + 1].first - from;
    const std::string_view cluster = std::string_view(safe).substr(from, length);
    if (isEmojiSequence(cluster) &&
        drawnAsEmoji(cr_, cluster, look.font, x + cellLeft[c], advances[c + 1].second - advances[c].second, baseline))
      safe.replace(from, length, length, ' ');
  }
  const std::string_view text = safe;
  // A character the font lacks comes in an item of the font it falls back on (an emoji in the
  // colour emoji font); one that none of the process's fonts has is drawn from the machine's
  // fonts, and one that none of them has is the box that names it.
  GList* items = pango_itemize(face.set->context, text.data(), 0, static_cast<int>(text.size()), fonts.attributes, nullptr);
  PangoGlyphString* glyphs = fonts.glyphs;
  setColor(look.color);
  // Clusters narrowed to their cells, drawn after the rest of their item.
  struct Narrowed {
    int first = 0;
    int end = 0;
    double left = 0;   // the cell's left, from x (points)
    double scale = 1;  // of the glyphs' own size
    std::vector<PangoGlyph> ids;  // its glyphs, left out of the item's drawing
  };
  std::vector<Narrowed> narrowed;
  std::vector<int> starts;
  for (GList* l = items; l; l = l->next) {
    auto* item = static_cast<PangoItem*>(l->data);
    pango_shape_with_flags(text.data() + item->offset, item->length, text.data(), static_cast<int>(text.size()),
                           &item->analysis, glyphs, PANGO_SHAPE_NONE);
    narrowed.clear();
    const bool fallback = !isOfFamily(item->analysis.font, face.family);
    // Where the item's clusters begin, in the text's order: a cluster ends where the next one
    // begins, whichever way its glyphs run (right to left they come last character first).
    starts.assign(glyphs->log_clusters, glyphs->log_clusters + glyphs->num_glyphs);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    // Each cluster of glyphs goes to the middle of its character's cell. The glyphs keep their
    // own advances, as pango draws the box of a missing glyph in the middle of its advance (with
    // none, the box stood half its width to the left, over the character before): each glyph is
    // put in place by its offset from where pango's pen stands when it comes to it.
    int pango = 0;  // pango's pen, from x (pango units)
    for (int g = 0; g < glyphs->num_glyphs;) {
      const std::size_t byte = static_cast<std::size_t>(item->offset + glyphs->log_clusters[g]);
      // The character the cluster starts with.
      const auto after = std::upper_bound(advances.begin(), advances.begin() + static_cast<std::ptrdiff_t>(characters), byte,
                                          [](std::size_t b, const auto& a) { return b < a.first; });
      const std::size_t c = after == advances.begin() ? 0 : static_cast<std::size_t>(after - advances.begin()) - 1;
      int end = g;
      int natural = 0;
      while (end < glyphs->num_glyphs && glyphs->log_clusters[end] == glyphs->log_clusters[g]) {
        natural += glyphs->glyphs[end].geometry.width;
        ++end;
      }
      // A cluster of several characters takes the cells of all of them.
      std::size_t last = c;
      const auto next = std::upper_bound(starts.begin(), starts.end(), glyphs->log_clusters[g]);
      const std::size_t clusterEnd = static_cast<std::size_t>(item->offset + (next == starts.end() ? item->length : *next));
      while (last + 1 < characters && advances[last + 1].first < clusterEnd) ++last;
      const double cell = advances[last + 1].second - advances[c].second;
      const double cellAt = *std::min_element(cellLeft.begin() + static_cast<std::ptrdiff_t>(c),
                                              cellLeft.begin() + static_cast<std::ptrdiff_t>(last) + 1);
      const double wide = natural / static_cast<double>(PANGO_SCALE);
      const bool missing = (glyphs->glyphs[g].glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0;
      // A character neither font has, drawn from the machine's fonts: left out of the item.
      const std::size_t clusterStart = static_cast<std::size_t>(item->offset + glyphs->log_clusters[g]);
      if (missing && drawnInSystemFont(cr_, text.substr(clusterStart, clusterEnd - clusterStart), look.font,
                                       x + cellAt, cell, baseline)) {
        for (int k = g; k < end; ++k) {
          pango += glyphs->glyphs[k].geometry.width;
          glyphs->glyphs[k].glyph = PANGO_GLYPH_EMPTY;
        }
        g = end;
        continue;
      }
      // The picture font's glyphs keep their size (its Latin letters, a little wider than the
      // model's half em, stand a little over their cells' edges). A fallback font's (an emoji's,
      // larger than its em) and the box that names a character no font has are narrowed to
      // their cells: drawn apart after the rest of the item, and left out of it.
      if ((fallback || missing) && wide > cell + 1e-3 && cell > 0) {
        Narrowed apart{g, end, cellAt, cell / wide, {}};
        for (int k = g; k < end; ++k) {
          pango += glyphs->glyphs[k].geometry.width;
          apart.ids.push_back(std::exchange(glyphs->glyphs[k].glyph, PANGO_GLYPH_EMPTY));
        }
        narrowed.push_back(std::move(apart));
        g = end;
        continue;
      }
      double pen = (cellAt + (cell - wide) / 2) * PANGO_SCALE;
      for (int k = g; k < end; ++k) {
        auto& geometry = glyphs->glyphs[k].geometry;
        geometry.x_offset += static_cast<int>(pen) - pango;
        pen += geometry.width;
        pango += geometry.width;
      }
      g = end;
    }
    cairo_move_to(cr_, x, baseline);
    pango_cairo_show_glyph_string(cr_, item->analysis.font, glyphs);
    for (const auto& cluster : narrowed) {
      for (int k = cluster.first; k < cluster.end; ++k)
        glyphs->glyphs[k].glyph = cluster.ids[static_cast<std::size_t>(k - cluster.first)];
      PangoGlyphString part{};
      part.num_glyphs = cluster.end - cluster.first;
      part.glyphs = glyphs->glyphs + cluster.first;
      part.log_clusters = glyphs->log_clusters + cluster.first;
      cairo_save(cr_);
      cairo_translate(cr_, x + cluster.left, baseline);
      cairo_scale(cr_, cluster.scale, cluster.scale);
      cairo_move_to(cr_, 0, 0);
      pango_cairo_show_glyph_string(cr_, item->analysis.font, &part);
      cairo_restore(cr_);
    }
    pango_item_free(item);
  }
  g_list_free(items);
}

}  // namespace ui::painting

namespace ui {

const char* pictureFontPath() { return VORN_PICTURE_FONT; }

const char* pictureEmojiFontPath() { return VORN_EMOJI_FONT; }

std::string pictureFontProblem() {
  if (auto problem = painting::drawingLibrariesProblem(); !problem.empty()) return problem;
  const std::pair<const char*, const char*> fonts[] = {{pictureFontPath(), "fonts-wqy-microhei"},
                                                       {pictureEmojiFontPath(), "fonts-noto-color-emoji"}};
  for (const auto& [file, package] : fonts) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
      return std::string("the font ") + file + " is missing (scripts/deps installs " + package + ")";
  }
  return {};
}

}  // namespace ui

#pragma once
// The data side of the content: the content catalogue the server serves (shaped as the wire's
// content record), the main configuration, the localization files, the nickname list, the
// resource databases, the tutorial database, the effect templates and the loading curtain's
// animation. Everything is built deterministically from the seed and the generated pictures.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/content/Atlas.h"
#include "tools/content/Audio.h"
#include "tools/content/Picture.h"

namespace content {

using Json = nlohmann::ordered_json;

constexpr int ICONS_MAX_COUNT = 12;
constexpr int LEAGUE_COUNT = 5;
constexpr int VANITY_GRADES = 3;

// Bundle names.
inline constexpr const char* PLATFORM_BUNDLE = "android";
inline constexpr const char* MAIN_BUNDLE = "main";
inline constexpr const char* UI_BUNDLE = "ui";
inline constexpr const char* SOUNDS_BUNDLE = "sounds";

// A picture as the content list names it (the optional fields are described in
// tools/content/README.md).
struct PictureSummary {
    std::string id;
    int difficulty = 0;
    std::vector<int> differences;  // DifferenceType per difference, in id order
    int grade = 1;                 // 1 (easiest) to 100 (hardest)
    std::string theme;
    std::uint64_t seed = 0;  // what it was drawn from, with its index
    int batch = 0;           // 0: made with the folder; 1, 2, ...: added later
};
// The content list's entry of a picture.
Json PictureEntry(const PictureSummary& picture);

// A caption of the interface and what carries it: the button's (or ribbon's) size, the text's
// size and weight, the room an icon takes beside the text, text shown after the caption (a
// price), and whether the template shows it in capitals. The sizes are those of the interface's
// templates, in reference units; every language's caption has to fit inside with CAPTION_PADDING
// on the left and the right.
struct CaptionFit {
    const char* key;
    double width, height;
    double fontSize;
    bool bold;
    double reserved;
    const char* suffix;
    bool upper;
};
constexpr double CAPTION_PADDING = 20;
const std::vector<CaptionFit>& Captions();

ArtOptions MakeArtOptions();
Json BuildContent(const std::vector<PictureSummary>& pictures);
Json BuildMainConfig();
// Tab-separated, header "KEY\tEN\tRU"; every key of the game and of the content.
std::string BuildLocalization(const Json& content, const Json& tutorials, bool update);
std::string BuildNicknames(std::uint64_t seed, int count);
// The tutorial database: TutorialContent.h.
Json BuildCurtainAnimation();
// Effect templates, by effect id.
std::vector<std::pair<std::string, Json>> BuildEffectTemplates();

struct DatabaseInputs {
    const std::vector<PictureSummary>* pictures;
    const std::vector<AtlasImage>* atlases;
    const std::vector<SoundSpec>* sounds;
    const Json* content;
};
// The bundled "main_resource_database": every picture, sprite, sound, effect, text and animation.
Json BuildMainResourceDatabase(const DatabaseInputs& in);
// The packaged "MainResourceDatabase": what the application carries itself (the splash and
// loading screens' art, the loading music, the curtain) and the record of the bundled database.
Json BuildPackagedResourceDatabase(const DatabaseInputs& in);

}  // namespace content

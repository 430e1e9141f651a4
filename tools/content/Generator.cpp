/*
 * Draws and packs all of a game's content: picture bundles, interface atlases, sounds, JSON data
 * and the manifest of bundle hashes. RunGenerator either builds a fresh output folder or, when
 * pictures are to be added, hands over to AddPictures, which extends a folder that already exists.
 * Both draw their pictures through MakePictures, whose worker threads write bundles and leave
 * summaries and hashes by index. Those then go into the manifest and the content list, so the
 * platform bundle that holds the manifest is packed after the hashes are known. Checks collect
 * problems through a locked callback instead of stopping the run, and one or more problems turn
 * the exit status into 1.
 */
#include "tools/content/Generator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <fontconfig/fontconfig.h>

#include <functional>
#include <optional>

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleArchive.h"
#include "engine/bundle/BundleHash.h"
#include "engine/bundle/BundleManifest.h"
#include "tools/content/Catalog.h"
#include "tools/content/EstateArt.h"
#include "tools/content/ResultArt.h"
#include "tools/content/Scene.h"
#include "tools/content/TitleArt.h"
#include "tools/content/TutorialContent.h"
#include "tools/content/VanityArt.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// Indexed by a picture's difficulty as well as by a single difference's type, so both must stay
// within 0..2.
const char* kDifficulty[] = {"EASY", "MEDIUM", "HARD"};

// Puts the two copies side by side under a 40 pixel title strip and boxes each difference on both,
// so the changed and unchanged spot can be compared. For a picture 600 wide the sheet is 1220 wide
// and the second copy starts at x = 620.
void WritePreview(const Picture& pic, const fs::path& file) {
    int gap = 20, w = pic.width, h = pic.height;
    Surface s = MakeSurface(2 * w + gap, h + 40);
    cairo_t* cr = cairo_create(s.get());
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.18);
    cairo_paint(cr);
    cairo_set_source_surface(cr, pic.base.get(), 0, 40);
    cairo_paint(cr);
    cairo_set_source_surface(cr, pic.withDiffs.get(), w + gap, 40);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 22);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 10, 28);
    std::string title = pic.resourceId + "  difficulty " + kDifficulty[pic.difficulty] + "  (" +
                        std::to_string(pic.differences.size()) + " differences)";
    cairo_show_text(cr, title.c_str());
    // Box colours by difference type, in the order of kDifficulty: green, amber, red.
    const double colors[3][3] = {{0.2, 0.9, 0.3}, {1.0, 0.75, 0.1}, {1.0, 0.25, 0.25}};
    cairo_set_font_size(cr, 16);
    for (const auto& d : pic.differences) {
        for (int side = 0; side < 2; ++side) {
            double ox = side * (w + gap), oy = 40;
            cairo_set_source_rgb(cr, colors[d.type][0], colors[d.type][1], colors[d.type][2]);
            cairo_set_line_width(cr, 3);
            cairo_rectangle(cr, ox + d.rect.x, oy + d.rect.y, d.rect.w, d.rect.h);
            cairo_stroke(cr);
            std::string label = std::to_string(d.id) + " " + kDifficulty[d.type] + " " + d.kind;
            // The label's background is sized by a flat 9 pixels per character, not by measuring
            // the text: 10 characters give 98 pixels. It sits 20 pixels above the box, and the 40
            // pixel title strip keeps it on the sheet even for a difference at the picture's top
            // edge.
            cairo_rectangle(cr, ox + d.rect.x, oy + d.rect.y - 20,
                            9.0 * static_cast<double>(label.size()) + 8, 20);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, ox + d.rect.x + 4, oy + d.rect.y - 5);
            cairo_show_text(cr, label.c_str());
        }
    }
    cairo_destroy(cr);
    engine::WriteFileBytes(file, EncodePng(s.get()));
}

// Formats with a fixed number of decimals, so Fixed(12.34, 1) gives "12.3". snprintf cuts a text
// longer than 31 characters instead of writing past the buffer.
std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Fills up to the column width with spaces. A longer string comes back whole, so a long name
// pushes its row to the right but loses nothing.
std::string Pad(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

// Draws in the current source colour with y as the baseline. Centring goes by the inked width:
// with x = 270, a width of 100 and a bearing of 2 the pen starts at 218, so the ink runs from 220
// to 320. Without centring, x is simply where the pen starts.
void Label(cairo_t* cr, double x, double y, double size, const std::string& text, bool centre = true) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, centre ? x - ext.width / 2 - ext.x_bearing : x, y);
    cairo_show_text(cr, text.c_str());
}

// The splash as a 540 x 960 window shows it while loading, the estate with an object on every
// place, and every vanity grade side by side.
void WriteArtPreviews(const fs::path& dir) {
    {
        Surface s = MakeSurface(SPLASH_WIDTH, SPLASH_HEIGHT);
        cairo_t* cr = cairo_create(s.get());
        DrawSplashBackground(cr, SPLASH_WIDTH, SPLASH_HEIGHT);
        cairo_save(cr);
        // Half the logo's 210 pixels is taken off each coordinate, which centres it on (270, 290).
        cairo_translate(cr, 270 - 105, 290 - 105);
        DrawLogo(cr, 210, 210);
        cairo_restore(cr);
        cairo_rectangle(cr, 70, 676, 400, 28);
        cairo_set_source_rgb(cr, 0.43, 0.3, 0.26);
        cairo_fill(cr);
        // The filled part is 180 of the bar's 400 pixels, which matches the 45% in the text above
        // it. Change both together.
        cairo_rectangle(cr, 70, 676, 180, 28);
        cairo_set_source_rgb(cr, 0.49, 0.7, 0.26);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        Label(cr, 270, 658, 20, "Hiding the differences: 45%");
        cairo_destroy(cr);
        engine::WriteFileBytes(dir / "splash.png", EncodePng(s.get()));
    }
    {
        Surface s = MakeSurface(MAP_ART_WIDTH, MAP_ART_HEIGHT);
        cairo_t* cr = cairo_create(s.get());
        DrawMapArt(cr, MAP_ART_WIDTH, MAP_ART_HEIGHT);
        // Places are given in pixels of the ground, while this surface also holds the surround.
        // Shifting the origin by the bleed lets the loop below use the places' coordinates
        // unchanged.
        cairo_translate(cr, MAP_BLEED_X, MAP_BLEED_Y);
        // A copy, because EstatePlaces returns a const list and the drawing order needs sorting.
        std::vector<EstatePlace> places = EstatePlaces();
        // Objects whose bottom edge is higher up are drawn first, so nearer ones cover them where
        // they overlap. The stable sort keeps the list's order for objects on the same y.
        std::stable_sort(places.begin(), places.end(),
                         [](const EstatePlace& a, const EstatePlace& b) { return a.y < b.y; });
        for (const auto& p : places) {
            cairo_save(cr);
            // A place names the bottom centre, but the drawing starts from its top left corner: x
            // moves back by half the width and y up by the full height.
            cairo_translate(cr, p.x - p.w / 2, p.y - p.h);
            // Varies the grades across the map: types 1, 2 and 3 show grades 2, 3 and 1, and so on
            // in turn.
            DrawVanityGrade(cr, p.w, p.h, p.vanity, 1 + p.vanity % 3);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        engine::WriteFileBytes(dir / "estate_map.png", EncodePng(s.get()));
    }
    {
        // Three types share a row, each with its three grades next to each other, which makes nine
        // columns; 15 types need five rows. The extra 30 pixels per row hold the caption.
        const int cell = 180, cols = 9, rows = VANITY_TYPES / 3;
        Surface s = MakeSurface(cols * cell, rows * (cell + 30));
        cairo_t* cr = cairo_create(s.get());
        cairo_set_source_rgb(cr, 0.96, 0.93, 0.86);
        cairo_paint(cr);
        // Read as names[t - 1], so the order must follow the vanity type numbers and there must be
        // a name for each of the VANITY_TYPES.
        const char* names[] = {"House", "Transport", "Walkway",  "Garage", "Fountain",
                               "River", "Bridge",    "Pavilion", "Pet",    "Pool",
                               "Hedge", "Barbecue",  "Statue",   "Garden", "Mailbox"};
        for (int t = 1; t <= VANITY_TYPES; ++t)
            for (int g = 1; g <= 3; ++g) {
                // Type 5, grade 2 lands in column (4 % 3) * 3 + 1 = 4 and row 4 / 3 = 1, so its
                // cell starts at x = 720, y = 210.
                int col = ((t - 1) % 3) * 3 + g - 1, row = (t - 1) / 3;
                double x = col * cell, y = row * (cell + 30);
                cairo_save(cr);
                cairo_translate(cr, x + 10, y + 6);
                DrawVanityGrade(cr, cell - 20, cell - 20, t, g);
                cairo_restore(cr);
                cairo_set_source_rgb(cr, 0.3, 0.2, 0.15);
                Label(cr, x + cell / 2.0, y + cell + 16, 16,
                      std::string(names[t - 1]) + " " + std::to_string(g));
            }
        cairo_destroy(cr);
        engine::WriteFileBytes(dir / "vanity_sheet.png", EncodePng(s.get()));
    }
}

Bytes FromText(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// What a run of pictures leaves besides their bundles: the content list's entries, the bundles'
// hashes and (with --report) the pictures' figures without their pixels.
struct PictureRun {
    // Summaries and hashes have one slot per picture and share the index; AddPictures and
    // RunGenerator rely on that when they pair an id with its hash. The reported list stays empty
    // unless a report is asked for.
    std::vector<PictureSummary> summaries;
    std::vector<engine::BundleHash> hashes;
    std::vector<Picture> reported;
};

// A theme's first pictures (by their place among the theme's) at the size the game screen shows
// a copy, for the preview's sheets.
constexpr int SHEET_PICTURES = 12, SHEET_COLUMNS = 4;
// Shared by the picture workers, which hold the mutex while they insert. WriteSheets reads the map
// without it, so it may run only after the workers have been joined.
struct SheetCells {
    std::mutex mutex;
    std::map<std::string, std::map<int, Surface>> byTheme;  // theme -> place -> copy
};

// Returns a new surface and leaves the base untouched, so the full-size picture can be released
// while the small copy waits for its sheet.
Surface AtScreenSize(cairo_surface_t* base) {
    const DisplaySize& screen = GAME_SCREEN_COPY;
    Surface s = MakeSurface(screen.copyWidth, screen.copyHeight);
    cairo_t* cr = cairo_create(s.get());
    // The scale has to be set before the source, since cairo places a source in the coordinates
    // valid at that moment. The filter below belongs to the pattern that setting the source
    // creates, so it can only follow it.
    cairo_scale(cr, screen.Scale(), screen.Scale());
    cairo_set_source_surface(cr, base, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

// PREVIEW/sheet_<theme>.png: a theme's first twelve pictures side by side, four to a row, each
// as large as the game screen shows it, with its id.
void WriteSheets(SheetCells& cells, const fs::path& dir) {
    const DisplaySize& screen = GAME_SCREEN_COPY;
    const int gap = 10, label = 24, cw = screen.copyWidth, ch = screen.copyHeight;
    for (auto& [theme, list] : cells.byTheme) {
        // Rounds up: (12 + 4 - 1) / 4 = 3 rows. Each sheet has this size however many copies its
        // theme got, and places without a picture stay background.
        int rows = (SHEET_PICTURES + SHEET_COLUMNS - 1) / SHEET_COLUMNS;
        Surface s = MakeSurface(SHEET_COLUMNS * (cw + gap) + gap, rows * (ch + label + gap) + gap);
        cairo_t* cr = cairo_create(s.get());
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.18);
        cairo_paint(cr);
        for (auto& [place, copy] : list) {
            // Place 5 goes to column 1 of row 1. The position comes from the place and not from a
            // running count, so a missing picture leaves a hole and does not shift the others.
            double x = gap + (place % SHEET_COLUMNS) * (cw + gap),
                   y = gap + (place / SHEET_COLUMNS) * (ch + label + gap);
            cairo_set_source_rgb(cr, 1, 1, 1);
            Label(cr, x, y + 17, 16, theme + " " + std::to_string(place + 1), false);
            cairo_set_source_surface(cr, copy.get(), x, y + label);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        std::string name = theme;
        // Only the file name gets underscores; the labels drawn above keep the theme's own
        // spelling.
        std::replace(name.begin(), name.end(), ' ', '_');
        engine::WriteFileBytes(dir / ("sheet_" + name + ".png"), EncodePng(s.get()));
    }
}

// Draws the pictures first .. first + count - 1 from `seed` on worker threads, writes and checks
// each bundle in `bundles`; results stand by index, so the thread count does not matter.
PictureRun MakePictures(const GeneratorOptions& o, std::uint64_t seed, int first, int count, int batch,
                        const fs::path& bundles, const std::function<void(std::string)>& report) {
    // Drawn once, before the threads start, and handed to each GeneratePicture call.
    Bytes framePng = DrawFrameSprite(), whitePng = DrawWhiteSprite();
    PictureRun run;
    // The vectors get their full size before a thread starts. Each worker then writes only to the
    // slots of its own indexes, which needs no lock; growing a vector while the workers run would
    // move elements under them.
    run.summaries.resize(static_cast<std::size_t>(count));
    run.hashes.resize(static_cast<std::size_t>(count));
    run.reported.resize(static_cast<std::size_t>(o.report ? count : 0));
    SheetCells sheets;
    std::atomic<int> next{0};
    auto worker = [&] {
        // The atomic counter gives each index to exactly one worker, so a slow picture holds up
        // only its own thread. A worker ends when the index it draws has reached count.
        for (int i = next++; i < count; i = next++) {
            Picture pic = GeneratePicture(seed, first + i, framePng, whitePng, o.preview.has_value());
            auto& sum = run.summaries[static_cast<std::size_t>(i)];
            sum.id = pic.resourceId;
            sum.difficulty = pic.difficulty;
            sum.grade = pic.grade;
            sum.theme = pic.theme;
            sum.seed = seed;
            sum.batch = batch;
            // The summary keeps only the type of each difference, in the picture's order.
            for (const auto& d : pic.differences) sum.differences.push_back(d.type);
            run.hashes[static_cast<std::size_t>(i)] = engine::BundleHash::Of(pic.bundle);
            // A failed write is reported and the loop goes on, so one run shows the problems of
            // all pictures. The callback is called from several threads at once and has to do its
            // own locking.
            if (!engine::WriteFileBytes(bundles / pic.resourceId, pic.bundle))
                report("cannot write bundle " + pic.resourceId);
            // Opens the bytes still in memory, not the file just written, so this checks the
            // packing independently of the disk. CheckPictureBundle gets the number of differences
            // the bundle should hold.
            if (auto bundle = engine::AssetBundle::FromBytes(pic.resourceId, pic.bundle)) {
                for (auto& p : CheckPictureBundle(*bundle, static_cast<int>(pic.differences.size())))
                    report(p);
            } else {
                report(pic.resourceId + ": bundle does not open");
            }
            if (pic.plainBackdrop > MAX_PLAIN_BACKDROP)
                report(pic.resourceId + ": " + std::to_string(pic.plainBackdrop) +
                       " of the frame is plain backdrop");
            if (o.preview) {
                WritePreview(pic, *o.preview / (pic.resourceId + ".png"));
                // the theme's place of the picture: themes take turns by index
                int place = (first + i - 1) / THEME_COUNT;
                // Indexes 1 to THEME_COUNT all give place 0, the next THEME_COUNT give place 1.
                // When pictures are added to an existing set the index goes on from the last one,
                // so their places may lie beyond the sheet and no copy is kept.
                if (place < SHEET_PICTURES) {
                    // Scaling happens before the lock is taken; only the insertion into the shared
                    // map is serialised.
                    Surface copy = AtScreenSize(pic.base.get());
                    std::lock_guard lock(sheets.mutex);
                    sheets.byTheme[pic.theme][place] = std::move(copy);
                }
            }
            if (o.report) {
                // Copied field by field, so the surfaces and bundle bytes go with pic at the end
                // of each round and do not pile up for the whole run. A field that the report
                // starts to use must be added here too, or it will show its default value.
                Picture& r = run.reported[static_cast<std::size_t>(i)];
                r.resourceId = pic.resourceId;
                r.theme = pic.theme;
                r.evening = pic.evening;
                r.difficulty = pic.difficulty;
                r.grade = pic.grade;
                r.plainBackdrop = pic.plainBackdrop;
                r.backdrop = pic.backdrop;
                r.objects = pic.objects;
                r.differences = pic.differences;
                // The copied differences bring their encoded patches with them; the report prints
                // only figures, so the patches are dropped to save memory.
                for (auto& d : r.differences) d.patchPng.clear();
            }
        }
    };
    std::vector<std::thread> threads;
    // A thread count of zero or below still starts one worker, as otherwise the slots would stay
    // empty.
    for (int t = 0; t < std::max(1, o.threads); ++t) threads.emplace_back(worker);
    // The results and the sheets may be read only from here on, when no worker can still write to
    // them.
    for (auto& t : threads) t.join();
    if (o.preview) WriteSheets(sheets, *o.preview);
    return run;
}

// The bundle folder of a content folder: android-<app version> when it is there, else the only
// android-* folder.
std::optional<fs::path> BundleFolder(const fs::path& dir, const std::string& appVersion) {
    // The folder of the requested version wins even when other android-* folders stand next to it.
    fs::path named = dir / "bundles" / ("android-" + appVersion);
    if (fs::is_directory(named)) return named;
    std::vector<fs::path> found;
    std::error_code ec;
    // With the error code a missing bundles folder gives an empty loop and not an exception. rfind
    // with position 0 compares only the start of the name, so it works as a prefix test.
    for (const auto& e : fs::directory_iterator(dir / "bundles", ec))
        if (e.is_directory() && e.path().filename().string().rfind("android-", 0) == 0)
            found.push_back(e.path());
    // With two or more candidates there is no telling which one is meant, so the result is empty,
    // as it is with none, and the caller stops.
    if (found.size() == 1) return found.front();
    return std::nullopt;
}

// Reads and checks the content list, the bundle folder and the manifest before it draws or writes
// anything, so a wrong folder is left as it was. After that the order is picture bundles, platform
// bundle, content list. Problems found while drawing do not stop these writes; they are printed at
// the end and the result is 1.
int AddPictures(const GeneratorOptions& o) {
    std::vector<std::string> problems;
    std::mutex problemsMutex;
    // MakePictures calls this from its worker threads, hence the lock. The mutex must outlive the
    // run, which it does as a local of this function.
    auto report = [&](std::string p) {
        std::lock_guard lock(problemsMutex);
        problems.push_back(std::move(p));
    };
    auto fail = [&](const std::string& what) {
        std::cerr << "dovetide-content: " << what << "\n";
        return 1;
    };
    const fs::path contentFile = o.into / "server" / "content.json";
    auto text = engine::ReadFileBytes(contentFile);
    if (!text) return fail("no content list at " + contentFile.string());
    // Parsed with exceptions off: bad JSON yields a discarded value, which the next test catches
    // before it looks for members.
    Json content = Json::parse(text->begin(), text->end(), nullptr, false);
    if (content.is_discarded() || !content.is_object() || !content.contains("pictures") ||
        !content["pictures"].is_array())
        return fail(contentFile.string() + " is not a content list with pictures");
    auto bundles = BundleFolder(o.into, o.appVersion);
    if (!bundles) return fail("no single bundle folder android-* in " + (o.into / "bundles").string());
    auto platform = engine::BundleArchive::FromFile(PLATFORM_BUNDLE, *bundles / PLATFORM_BUNDLE);
    const Bytes* manifestBytes =
        platform ? platform->Find(std::string(engine::BundleManifest::ASSET_NAME) + ".json") : nullptr;
    // A missing archive, an archive without the manifest entry and a manifest that does not parse
    // all end as an empty value, so the single test below covers the three cases.
    auto manifest = manifestBytes ? engine::BundleManifest::Parse(
                                        std::string_view(reinterpret_cast<const char*>(manifestBytes->data()),
                                                         manifestBytes->size()),
                                        PLATFORM_BUNDLE)
                                  : std::nullopt;
    if (!manifest) return fail("no readable bundle manifest in " + (*bundles / PLATFORM_BUNDLE).string());

    // The new pictures continue the numbering and form the next batch, drawn from a seed of
    // their own (the given seed plus the batch number).
    int last = 0, batch = 0;
    // Takes the highest number and not the count, so gaps in the numbering do no harm. Entries
    // without a string id or an integer batch are passed over. With a highest index of 40 and a
    // highest batch of 1, the new pictures start at 41 as batch 2 and use the given seed plus 2.
    for (const auto& p : content["pictures"]) {
        if (p.contains("id") && p["id"].is_string())
            last = std::max(last, PictureIndex(p["id"].get<std::string>()));
        if (p.contains("batch") && p["batch"].is_number_integer())
            batch = std::max(batch, p["batch"].get<int>());
    }
    // When no entry carries a batch above 0, the first addition becomes batch 1. RunGenerator uses
    // batch 0 with the plain seed, so an addition made with the same seed option draws from a
    // different seed than the original set.
    ++batch;
    const std::uint64_t seed = o.seed + static_cast<std::uint64_t>(batch);
    if (o.preview) fs::create_directories(*o.preview);
    PictureRun run = MakePictures(o, seed, last + 1, o.addPictures, batch, *bundles, report);
    // Runs after the workers are joined and goes by index, so the new entries follow the old ones
    // in numbering order whichever thread finished first.
    for (std::size_t i = 0; i < run.summaries.size(); ++i) {
        manifest->Set(run.summaries[i].id, run.hashes[i]);
        content["pictures"].push_back(PictureEntry(run.summaries[i]));
    }
    engine::BundleArchiveWriter writer;
    // The archive is rebuilt from its own entries, so whatever else it holds is carried over. The
    // updated manifest goes in last, under the name it was read from.
    for (const auto& name : platform->EntryNames()) writer.Add(name, *platform->Find(name));
    writer.Add(std::string(engine::BundleManifest::ASSET_NAME) + ".json", manifest->ToJson());
    auto platformBytes = writer.Finish();
    if (!platformBytes || !engine::WriteFileBytes(*bundles / PLATFORM_BUNDLE, *platformBytes))
        report("cannot write the platform bundle");
    if (!engine::WriteFileBytes(contentFile, FromText(content.dump(1) + "\n")))
        report("cannot write " + contentFile.string());
    if (o.report) std::cout << BuildFairnessReport(run.reported);
    // Cairo has to let go first, because its font caches hold fontconfig objects that FcFini is
    // about to free. No cairo drawing may follow, and no surface may still be alive, which is why
    // the reported pictures carry none.
    cairo_debug_reset_static_data();
    FcFini();
    for (const auto& p : problems) std::cerr << "content check failed: " << p << "\n";
    if (!problems.empty()) return 1;
    // front() and back() need at least one summary. RunGenerator calls this function only with
    // addPictures above 0, and MakePictures makes one summary per picture.
    std::cout << "dovetide-content: " << o.addPictures << " pictures added as batch " << batch << " ("
              << run.summaries.front().id << " to " << run.summaries.back().id << ") to " << o.into.string()
              << "\n";
    return 0;
}

}  // namespace

// One pass over the pictures prints the lines for each difference and gathers the figures; the
// totals for the set are built from these afterwards. A second pass compares the pictures of each
// theme with each other. The ordered maps keep the themes and kinds sorted by name, so equal input
// gives equal text.
std::string BuildFairnessReport(const std::vector<Picture>& pictures) {
    const DisplaySize& screen = GAME_SCREEN_COPY;
    std::ostringstream out;
    out << "Fairness at the game screen's size: each copy " << screen.copyWidth << " x " << screen.copyHeight
        << " px in a " << screen.windowWidth << " x " << screen.windowHeight << " window ("
        << Fixed(screen.Scale(), 2)
        << " window px per picture px); areas in window px^2, sides in window px,\n"
        << "colour differences CIEDE2000. Limits: area >= " << MIN_VISIBLE_AREA_PX
        << ", side >= " << MIN_SMALLER_SIDE_PX << ", colour alone >= " << MIN_COLOUR_DELTA_E
        << " on objects >= " << MIN_COLOURED_OBJECT_PX << ", hidden <= " << MAX_HIDDEN_SHARE * 100
        << "%, plain backdrop <= " << MAX_PLAIN_BACKDROP * 100 << "%;\n"
        << "the same limits hold as seen with protanopia, deuteranopia and tritanopia (full-severity "
           "simulations in linear RGB).\n\n";
    std::map<std::string, int> themes, kinds;
    std::map<int, int> counts, grades;
    std::vector<double> areas, sides, colourDeltas;
    // One list per vision, at the same index as in VISIONS and in a difference's seen array.
    std::array<std::vector<double>, VISION_COUNT> seenAreas, seenSides, seenColours;
    double maxHidden = 0, maxPlain = 0;
    for (const auto& p : pictures) {
        out << p.resourceId << "  " << p.theme << (p.evening ? " (evening)" : "") << "  "
            << p.differences.size() << " differences  difficulty " << kDifficulty[p.difficulty]
            << "  plain backdrop " << Fixed(p.plainBackdrop * 100, 1) << "%\n";
        ++themes[p.theme];
        ++counts[static_cast<int>(p.differences.size())];
        maxPlain = std::max(maxPlain, p.plainBackdrop);
        for (const auto& d : p.differences) {
            out << "  " << d.id << " " << Pad(kDifficulty[d.type], 7) << Pad(d.kind, 10) << Pad(d.element, 15)
                << "area " << Pad(Fixed(d.visibleArea, 0), 6) << "side " << Pad(Fixed(d.smallerSide, 0), 5)
                << "dE " << Pad(Fixed(d.meanDeltaE, 1), 6) << "object " << Pad(Fixed(d.objectArea, 0), 6)
                << "hidden " << Pad(Fixed(d.hiddenShare * 100, 0) + "%", 5);
            // the vision that sees the least of it, when that is a dichromat's
            std::size_t least = 0;
            // The strict comparison leaves ties with the lower index, so nothing is printed when
            // no other vision sees less than index 0 does. Areas of 300, 300, 240 and 260 select
            // index 2.
            for (std::size_t v = 1; v < VISION_COUNT; ++v)
                if (d.seen[v].visibleArea < d.seen[least].visibleArea) least = v;
            if (least != 0)
                out << "least seen with " << VisionName(VISIONS[least]) << ": area "
                    << Fixed(d.seen[least].visibleArea, 0) << " dE " << Fixed(d.seen[least].meanDeltaE, 1);
            out << "\n";
            for (std::size_t v = 0; v < VISION_COUNT; ++v) {
                seenAreas[v].push_back(d.seen[v].visibleArea);
                seenSides[v].push_back(d.seen[v].smallerSide);
                // Only differences made by colour alone count here; for the others the colour
                // distance is not what makes them visible. The list may therefore stay empty,
                // which prints as "none".
                if (d.colourOnly) seenColours[v].push_back(d.seen[v].meanDeltaE);
            }
            ++kinds[d.kind];
            ++grades[d.type];
            areas.push_back(d.visibleArea);
            sides.push_back(d.smallerSide);
            if (d.colourOnly) colourDeltas.push_back(d.meanDeltaE);
            maxHidden = std::max(maxHidden, d.hiddenShare);
        }
    }
    // Takes the vector by value, so sorting it leaves the caller's list in its order. The empty
    // case must return first, since v.size() - 1 would wrap around.
    auto spread = [](std::vector<double> v) {
        if (v.empty()) return std::string("none");
        std::sort(v.begin(), v.end());
        auto at = [&](double q) {
            // Rounds down to an existing value and does not interpolate: with 12 values the 90%
            // mark is 0.9 * 11 = 9.9, so element 9. With an even number of values the median is
            // the lower of the middle two.
            return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
        };
        return "min " + Fixed(v.front(), 1) + ", 10% " + Fixed(at(0.1), 1) + ", median " + Fixed(at(0.5), 1) +
               ", 90% " + Fixed(at(0.9), 1) + ", max " + Fixed(v.back(), 1);
    };
    std::size_t total = areas.size();
    out << "\nSet: " << pictures.size() << " pictures, " << total << " differences\n";
    out << "  themes (" << themes.size() << "):";
    for (const auto& [t, n] : themes) out << " " << t << " " << n << ";";
    out << "\n  differences per picture:";
    for (const auto& [c, n] : counts) out << " " << c << ": " << n << ";";
    out << "\n  kinds:";
    for (const auto& [k, n] : kinds) out << " " << k << " " << n << ";";
    out << "\n  grades:";
    for (const auto& [g, n] : grades) out << " " << kDifficulty[g] << " " << n << ";";
    out << "\n  visible area (px^2): " << spread(areas) << "\n";
    out << "  smaller side (px): " << spread(sides) << "\n";
    out << "  colour changes (CIEDE2000): " << spread(colourDeltas) << "\n";
    out << "  as each vision sees the differences (the same limits for all four):\n";
    for (std::size_t v = 0; v < VISION_COUNT; ++v) {
        auto least = [](const std::vector<double>& x) {
            return x.empty() ? std::string("none") : Fixed(*std::min_element(x.begin(), x.end()), 1);
        };
        out << "    " << Pad(VisionName(VISIONS[v]), 14) << "smallest visible area "
            << Pad(least(seenAreas[v]), 7) << "smallest side " << Pad(least(seenSides[v]), 6)
            << "smallest colour change " << least(seenColours[v]) << "\n";
    }
    // How much of their scene two pictures of one theme share (SceneShare), the largest per theme.
    std::map<std::string, std::vector<const Picture*>> byTheme;
    // Stores pointers into the caller's vector, which is const here and outlives the map.
    for (const auto& p : pictures) byTheme[p.theme].push_back(&p);
    double largest = 0;
    std::string largestPair = "none";
    out << "  scene shared by two pictures of a theme (largest, and the pair):\n";
    for (const auto& [theme, list] : byTheme) {
        double most = 0;
        std::string pair = "none";
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                // j starts after i, so each pair is compared once and no picture with itself. The
                // work grows with the square of the theme's size: 12 pictures make 66 comparisons.
                double share = SceneShare(*list[i], *list[j]);
                // The test for "none" lets the first pair in even when its share is 0. A theme
                // with a single picture has no pair and prints 0% with "none".
                if (share > most || pair == "none") {
                    most = share;
                    pair = list[i]->resourceId + " ~ " + list[j]->resourceId;
                }
            }
        out << "    " << Pad(theme, 16) << Pad(Fixed(most * 100, 0) + "%", 6) << pair << "\n";
        if (most > largest || largestPair == "none") {
            largest = most;
            largestPair = pair;
        }
    }
    out << "  largest scene share in the set: " << Fixed(largest * 100, 0) << "% (" << largestPair << ")\n";
    out << "  largest hidden share: " << Fixed(maxHidden * 100, 0)
        << "%, largest plain backdrop: " << Fixed(maxPlain * 100, 1) << "%\n";
    return out.str();
}

// The steps depend on each other. Pictures come first because the content list and the databases
// are built from their summaries; atlases and sounds must exist before the databases that list
// them; the platform bundle follows the last hash. At the end the bundles are read back from disk
// to check the database's records.
int RunGenerator(const GeneratorOptions& o) {
    if (o.addPictures > 0) return AddPictures(o);
    std::vector<std::string> problems;
    std::mutex problemsMutex;
    auto report = [&](std::string p) {
        std::lock_guard lock(problemsMutex);
        problems.push_back(std::move(p));
    };
    const fs::path bundles = o.out / "bundles" / ("android-" + o.appVersion);
    const fs::path packaged = o.out / "packaged";
    std::error_code ec;
    // Clears only this version's bundles and the packaged files, so nothing stale from an earlier
    // run stays among them. Bundle folders of other versions and the server folder are left alone.
    // Errors from the removal are ignored, while the create calls below throw if they fail.
    fs::remove_all(bundles, ec);
    fs::remove_all(packaged, ec);
    fs::create_directories(bundles);
    fs::create_directories(packaged);
    fs::create_directories(o.out / "server");
    if (o.preview) fs::create_directories(*o.preview);

    engine::BundleManifest manifest;
    auto writeBundle = [&](const std::string& name, const Bytes& bytes) {
        if (!engine::WriteFileBytes(bundles / name, bytes)) report("cannot write bundle " + name);
    };

    // Pictures, on worker threads; each picture depends only on (seed, index), results by index.
    PictureRun pics = MakePictures(o, o.seed, 1, o.pictures, 0, bundles, report);
    // The hashes enter the manifest on this thread, after the workers are done, so the manifest
    // itself needs no lock.
    for (std::size_t i = 0; i < pics.summaries.size(); ++i)
        manifest.Set(pics.summaries[i].id, pics.hashes[i]);
    const std::vector<PictureSummary>& summaries = pics.summaries;
    const std::vector<Picture>& reported = pics.reported;

    // Interface art.
    auto atlases = DrawAtlases(MakeArtOptions());
    if (o.preview) WriteArtPreviews(*o.preview);
    engine::BundleArchiveWriter ui;
    for (const auto& a : atlases) {
        ui.Add(a.name + ".png", a.png);
        ui.Add(a.name + ".atlas.json", a.json);
        if (o.preview) engine::WriteFileBytes(*o.preview / ("atlas_" + a.name + ".png"), a.png);
        // This one atlas goes out twice: in the interface bundle with the others and as loose
        // files in the packaged folder.
        if (a.name == "ui_common") {
            engine::WriteFileBytes(packaged / "Atlases" / (a.name + ".png"), a.png);
            engine::WriteFileBytes(packaged / "Atlases" / (a.name + ".atlas.json"), a.json);
        }
    }
    // Sounds: drawn and encoded on worker threads, each encoded file decoded again and checked.
    auto sounds = SoundList();
    engine::BundleArchiveWriter soundBundle;
    // Sized beforehand for the same reason as the picture results: each thread fills only the
    // slots of the indexes it drew.
    std::vector<SoundFile> soundFiles(sounds.size());
    std::atomic<std::size_t> nextSound{0};
    std::vector<std::thread> synths;
    for (int t = 0; t < std::max(1, o.threads); ++t)
        synths.emplace_back([&] {
            for (std::size_t i = nextSound++; i < sounds.size(); i = nextSound++) {
                std::vector<float> samples = SynthesizeSamples(sounds[i], o.seed);
                soundFiles[i] = EncodeSound(sounds[i], samples);
                for (auto& p : CheckEncodedSound(sounds[i], samples, soundFiles[i])) report("sound " + p);
            }
        });
    // The archive is filled after the join and in list order, so the order of its entries does not
    // depend on which thread finished first.
    for (auto& t : synths) t.join();
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const auto& s = sounds[i];
        const SoundFile& file = soundFiles[i];
        soundBundle.Add(file.name, file.bytes);
        if (s.id == "loading_theme" || s.id == "tap_click")
            engine::WriteFileBytes(packaged / "Sounds" / file.name, file.bytes);
    }
    // Data.
    Json content = BuildContent(summaries);
    Json tutorials = BuildTutorialDatabase();
    // Holds only the addresses of these locals, so all four must be complete before the databases
    // are built and stay in place until both are.
    DatabaseInputs in{&summaries, &atlases, &sounds, &content};
    Json mainDb = BuildMainResourceDatabase(in);
    Json packagedDb = BuildPackagedResourceDatabase(in);
    Json curtain = BuildCurtainAnimation();
    engine::BundleArchiveWriter mainBundle;
    mainBundle.Add("main_resource_database.json", mainDb.dump(1) + "\n");
    mainBundle.Add("localization.tsv", BuildLocalization(content, tutorials, true));
    mainBundle.Add("nickname_database.txt", BuildNicknames(o.seed, 300));
    mainBundle.Add("loading_curtain.json", curtain.dump(1) + "\n");
    mainBundle.Add("estate_map.json", BuildEstateMap().dump(1) + "\n");
    // The three families of documents share the entry names of one archive with the fixed files
    // above, so an id has to be unique across all of them.
    for (const auto& [id, doc] : BuildEffectTemplates()) mainBundle.Add(id + ".json", doc.dump(1) + "\n");
    for (const auto& [id, doc] : BuildResultAnimations()) mainBundle.Add(id + ".json", doc.dump(1) + "\n");
    for (const auto& [id, doc] : BuildVanityAnimations()) mainBundle.Add(id + ".json", doc.dump(1) + "\n");

    for (auto [name, writer] :
         {std::pair<const char*, engine::BundleArchiveWriter*>{MAIN_BUNDLE, &mainBundle},
          {UI_BUNDLE, &ui},
          {SOUNDS_BUNDLE, &soundBundle}}) {
        // A bundle that cannot be packed gets neither a file nor a manifest entry, and the loop
        // goes on with the next one. The hash is taken from the very bytes that are written, so
        // file and manifest agree.
        auto bytes = writer->Finish();
        if (!bytes) {
            report(std::string("cannot pack bundle ") + name);
            continue;
        }
        writeBundle(name, *bytes);
        manifest.Set(name, engine::BundleHash::Of(*bytes));
    }
    engine::BundleArchiveWriter platform;
    // The manifest must be complete by now, because this turns it into text. The platform bundle
    // carries the manifest and therefore has no entry in it.
    platform.Add(std::string(engine::BundleManifest::ASSET_NAME) + ".json", manifest.ToJson());
    if (auto bytes = platform.Finish()) writeBundle(PLATFORM_BUNDLE, *bytes);

    engine::WriteFileBytes(packaged / "Localization" / "BaseLocalization.tsv",
                           FromText(BuildLocalization(content, tutorials, false)));
    engine::WriteFileBytes(packaged / "MainResourceDatabase.json", FromText(packagedDb.dump(1) + "\n"));
    engine::WriteFileBytes(packaged / "TutorialDatabase.json", FromText(tutorials.dump(1) + "\n"));
    engine::WriteFileBytes(packaged / "Animations" / "tutorial_hand_animation.json",
                           FromText(BuildHandAnimation().dump(1) + "\n"));
    engine::WriteFileBytes(packaged / "Animations" / "loading_curtain.json",
                           FromText(curtain.dump(1) + "\n"));
    engine::WriteFileBytes(o.out / "server" / "main_config.json", FromText(BuildMainConfig().dump(2) + "\n"));
    engine::WriteFileBytes(o.out / "server" / "content.json", FromText(content.dump(1) + "\n"));

    // Every record of the bundled database resolves inside its bundle.
    std::map<std::string, std::shared_ptr<engine::AssetBundle>> opened;
    auto open = [&](const std::string& name) -> engine::AssetBundle* {
        // Keeps each opened bundle, so records of the same bundle read its file once. An
        // unreadable file is passed on as empty bytes. When opening fails the slot stays null, so
        // the next record tries again and is reported too.
        auto& slot = opened[name];
        if (!slot)
            slot =
                engine::AssetBundle::FromBytes(name, engine::ReadFileBytes(bundles / name).value_or(Bytes{}));
        return slot.get();
    };
    auto checkRecord = [&](const Json& r) {
        std::string bundle = r["Bundle"], path = r["Path"], atlas = r["AtlasName"];
        // Takes what follows the last slash or backslash: "Sounds/tap_click" gives "tap_click".
        // Without a separator find_last_of returns npos, and adding 1 wraps to 0, which keeps the
        // whole path.
        std::string asset = path.substr(path.find_last_of("\\/") + 1);
        engine::AssetBundle* b = open(bundle);
        if (!b) return report("record " + r["Id"].get<std::string>() + ": bundle " + bundle + " missing");
        int type = r["Type"];
        using K = engine::AssetKind;
        // Types 0, 1 and 3 have kinds of their own; any other number is looked up as text.
        K kind = type == 0 ? K::ObjectTemplate : type == 1 ? K::Sprite : type == 3 ? K::Audio : K::Text;
        bool found = b->Contains(asset, kind);
        // For a sprite that names an atlas it is not enough that the bundle knows the sprite: the
        // atlas must load and list it as well, so a record pointing at the wrong atlas is caught.
        if (found && type == 1 && !atlas.empty()) {
            auto a = b->LoadSpriteAtlas(atlas);
            found = a && a->atlas && a->atlas->Find(asset);
        }
        if (!found) report("record " + r["Id"].get<std::string>() + ": no " + asset + " in bundle " + bundle);
    };
    for (const auto& g : mainDb["BaseResources"])
        for (const auto& r : g["Resources"]) checkRecord(r);
    for (const auto& g : mainDb["SoundsGroups"])
        for (const auto& r : g["SoundResources"]) checkRecord(r);
    // These lists hold their records directly, while the two above are nested in groups. The names
    // must match the keys of the database: asking for a missing key yields a null value with
    // nothing to loop over, so its records would go unchecked.
    for (const char* list : {"Pictures", "Promos", "Vanity", "League", "Quests", "VisualEffects"})
        for (const auto& r : mainDb[list]) checkRecord(r);

    if (o.report) std::cout << BuildFairnessReport(reported);
    // cairo's text (the logo, the previews) loads fontconfig; both let go of their caches here
    cairo_debug_reset_static_data();
    FcFini();
    // The threads are joined by now, so the list is read without the lock. The files already
    // written stay on disk; only the exit status tells a script that a check failed.
    for (const auto& p : problems) std::cerr << "content check failed: " << p << "\n";
    if (!problems.empty()) return 1;
    // The bundle count comes from the manifest, so it leaves out the platform bundle. With 40
    // pictures and all three other bundles packed it shows 43.
    std::cout << "dovetide-content: " << o.pictures << " pictures, " << manifest.GetAllAssetBundles().size()
              << " bundles written to " << o.out.string() << "\n";
    return 0;
}

}  // namespace content

// Reading and applying the two big server records: a content record of 2,000 pictures and a full
// profile (10 levels of 3 rounds, 30 league rivals, 15 vanity items, quests, 10 rewards). For
// scale, the same content bytes are also read with simdjson, alone and mapped onto the pictures'
// records. The game server's read of the same list (at start, and each time it reads its content
// folder again) is measured beside them.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "core/Entry.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "data/IResourceManager.h"
#include "engine/runtime/Runtime.h"
#include "gameserver/ContentCatalog.h"
#include "gameserver/PlayerState.h"
#include "protocol/ContentResponse.h"
#include "protocol/ProfileResponse.h"
#include "protocol/ProtocolJson.h"

namespace {

// Both texts draw on this count: ContentText lists picture_10000 to picture_11999, and ProfileText
// takes its picture indexes modulo it, so the ids dealt in the profile stay inside the content's
// list.
constexpr int kPictures = 2000;
constexpr int kVanityItems = 15;

// Writes the JSON by hand, with fixed values, so each benchmark that calls it gets the same bytes.
// In the loops the comma goes before each element but the first, which also keeps the lists free
// of a trailing comma.
std::string ContentText() {
    std::ostringstream o;
    o << R"({"status":0,"content":{"balance":{"time_between_matches":60,"coins_for_video_ads_rewards":25,)"
      << R"("initial_resources":{"coins":100,"stars":0,"medals":0},"miss_penalty":{"coins":5},)"
      << R"("reset_next_match_timer_cost":{"coins":30},"open_hint_cost":{"coins":10},"daily_bonus":{)";
    // The days are object keys, so they are quoted strings, not numbers: day 3 comes out as
    // "3":{"coins":150}.
    for (int d = 1; d <= 7; ++d) o << (d > 1 ? "," : "") << '"' << d << R"(":{"coins":)" << d * 50 << '}';
    o << R"(},"icons_max_count":12,"rare_match_multiplier":3,"times_by_difficulty":[60,45,30],)"
      << R"("scores_by_difficulty":[10,20,30]},"pictures":[)";
    // Starting at 10000 keeps the ids at equal length. The grade below is (i * 37) % 100 + 1, so
    // it stays within 1 to 100: i = 3 gives 111 % 100 + 1 = 12. As 37 and 100 share no factor, 100
    // pictures in a row take each grade once.
    for (int i = 0; i < kPictures; ++i) {
        o << (i ? "," : "") << R"({"id":"picture_)" << 10000 + i << R"(","difficulty":)" << i % 3
          << R"(,"differences":[)";
        // Seven difference types from 0 to 2, shifted by the picture's index: picture 1 gets
        // 1,2,0,1,2,0,1.
        for (int d = 0; d < 7; ++d) o << (d ? "," : "") << (i + d) % 3;
        // The optional fields the toolchain adds to each picture (the server deals by grade).
        o << R"(],"grade":)" << 1 + i * 37 % 100 << R"(,"theme":"theme_)" << i % 16 << R"(","seed":)"
          << 7000000 + i * 7919 << R"(,"batch":)" << i / 500 << "}";
    }
    o << R"(],"vanity_items":[)";
    // The profile lists the same ids, 1 to kVanityItems, so each owned item has its definition
    // here, with grade indexes 0 to 3 around the profile's current grade 1 and highest open grade
    // 2.
    for (int v = 1; v <= kVanityItems; ++v) {
        o << (v > 1 ? "," : "") << R"({"title":"vanity_)" << v << R"(","id":)" << v
          << R"(,"league_to_open_id":1,"grades":[)";
        for (int g = 0; g < 4; ++g)
            o << (g ? "," : "") << R"({"title":"grade","grade_index":)" << g
              << R"(,"res_id":"vanity_res","icon_res_id":"vanity_icon","upgrade_costs":[{"upgrade_cost_type":1,)"
              << R"("upgrade_cost_value":40,"parameters":""}]})";
        o << "]}";
    }
    o << R"(],"quests":[)";
    for (int d = 1; d <= 7; ++d) o << (d > 1 ? "," : "") << R"({"day":)" << d << R"(,"reward":50})";
    o << R"(],"quest_goals":[)";
    // Goal ids run from 1 to 30; the profile's three goals use 5, 10 and 15, so shortening this
    // list below 15 would leave them without a definition.
    for (int g = 1; g <= 30; ++g)
        o << (g > 1 ? "," : "") << R"({"id":)" << g
          << R"(,"description":"goal_text","difficulty":1,"type":1,"group":1,"max_count":10,"parameters":""})";
    o << R"(],"shop_packs":[)";
    // The discount is (p % 3) * 10, so packs 1, 2 and 3 get 10, 20 and 0 percent, and the cycle
    // repeats.
    for (int p = 1; p <= 8; ++p)
        o << (p > 1 ? "," : "") << R"({"id":)" << p
          << R"(,"profit":1.5,"shop_items":[{"type":1,"count":500,"parameters":""}],"discount_percent":)"
          << p % 3 * 10 << R"(,"popular":false})";
    // The profile names this promo by its id, "spring", as its active one, and the promo in turn
    // names shop packs 3 and 1 from the list above. Renaming one side means renaming the other.
    o << R"(],"promo":[{"id":"spring","type":2,"duration":3600,"title":"t","description":"d",)"
      << R"("promo_positions":[{"shop_pack":3,"shop_pack_to_hide":1}]}],"league":[)";
    for (int l = 1; l <= 6; ++l)
        o << (l > 1 ? "," : "") << R"({"id":)" << l << R"(,"title":"league","stars_bonus":[5,3,1],"order":)"
          << l << "}";
    o << "]}}";
    return o.str();
}

// The profile refers to the content by id (pictures, league 2, vanity items, goals, the promo),
// which is why the benchmarks that apply it apply ContentText's record first. Change the two texts
// together.
std::string ProfileText() {
    std::ostringstream o;
    o << R"({"status":0,"profile":{"user_id":77,"icon":"icon_element_3","nickname":"Player",)"
      << R"("resources":{"stars":12,"coins":3400,"medals":980},"is_test_user":false,"time_modifier":0,)"
      << R"("last_daily_bonus":3,"current_level":14,"win_count":40,"winstreak_count":2,)"
      << R"("rewarded_ads_count":3,"active_promo":"spring","games_to_unlock_leagues":0,)"
      << R"("allow_show_rate_us":true,"games_to_show_rate_us":5,"p_levels":{)";
    // Levels are keyed by their number as a string, "14" to "23", and the first equals
    // current_level above.
    for (int l = 0; l < 10; ++l) {
        o << (l ? "," : "") << '"' << 14 + l << R"(":{"number":)" << 14 + l << R"(,"rounds":[)";
        for (int r = 0; r < 3; ++r) {
            o << (r ? ",[" : "[");
            // Level offset l = 2, round r = 1 and place p = 1 give 194 + 31 + 7 = 232, so
            // picture_10232. The steps 97, 31 and 7 are wide enough apart that the 90 ids are all
            // different. The largest index is 949, so the modulo only matters if kPictures is made
            // smaller than that.
            for (int p = 0; p < 3; ++p)
                o << (p ? "," : "") << "\"picture_" << 10000 + (l * 97 + r * 31 + p * 7) % kPictures << '"';
            o << "]";
        }
        o << "]}";
    }
    o << R"(},"league":{"current":{"league_id":2,"score":540,"place":7,"modifier":1,"remain_seconds":86000,"rivals":[)";
    // Scores fall by 20 from 1000 to 420, so the rivals arrive already sorted, and the icon
    // numbers cycle through 1 to 12, the content's icons_max_count.
    for (int b = 0; b < 30; ++b)
        o << (b ? "," : "") << R"({"nickname":"Rival )" << b << R"(","score":)" << 1000 - b * 20
          << R"(,"icon":"icon_element_)" << b % 12 + 1 << R"(","is_player":false})";
    o << R"(]},"previous":{"score":300,"place":3,"rivals":[],"league_changed":true,"seen":false}},)"
      << R"("last_match_time":1767225000,"p_vanity_items":[)";
    for (int v = 1; v <= kVanityItems; ++v)
        o << (v > 1 ? "," : "") << R"({"id":)" << v << R"(,"current_grade_index":1,"max_open_grade":2})";
    o << R"(],"quests":{"current_day":3,"finished":false,"remain_seconds":4000,"goals":[)";
    for (int g = 1; g <= 3; ++g) o << (g > 1 ? "," : "") << R"({"id":)" << g * 5 << R"(,"progress":2.0})";
    o << R"(]},"tutor_steps":[100,110],"p_comics":[],"server_time":1767225600.25,"p_rewards":[)";
    for (int r = 1; r <= 10; ++r)
        o << (r > 1 ? "," : "") << R"({"id":)" << r
          << R"(,"type":2,"positions":[{"type":1,"value":100,"parameters":""}]})";
    o << "]}}";
    return o.str();
}

// The packaged nickname list: 200 names, read once and handed out as a copy, as the resource
// service does with the texts it has cached.
struct Nicknames : IResourceManager {
    // The lambda is called on the spot, so the list is built once per object, before the root is
    // wired, and no benchmark loop pays for it. Each name ends with a newline, the last one too.
    std::string text = [] {
        std::ostringstream o;
        for (int i = 0; i < 200; ++i) o << "Nickname" << i << '\n';
        return o.str();
    }();
    // Both arguments are ignored: a request for any text gets the nickname list. Returning the
    // string by value makes the copy part of the measured cost wherever the list is asked for.
    std::optional<std::string> GetTextResource(std::string_view, bool) override { return text; }
};

// A root with its model, as the client runs it (no services wired beyond the model and the
// nickname list).
struct Root {
    // The order of the members matters. The entry is built on the runtime, and it is given the
    // addresses of the content and the nicknames; being declared last it is destroyed first, while
    // all three still exist.
    engine::Runtime rt{engine::Runtime::Manual};
    Content content;
    Nicknames nicknames;
    Entry entry{rt};
    // The entry gets the addresses of this object's own members, so a Root has to stay where it
    // was built. The parsers are set up here, before a benchmark hands over its first record.
    Root() {
        entry.content = &content;
        entry.resourceManager = &nicknames;
        entry.SetDynamicData(std::make_shared<DynamicData>());
        entry.Awake(60);
        Content::InitializeParsers(content);
    }
};

// Text to record only, with no model behind it; set against BM_ContentReadAndApply it shows what
// applying the record costs. The response is made anew in each pass, so its allocations and their
// release are timed as well.
void BM_ContentRead(benchmark::State& state) {
    const std::string text = ContentText();
    for (auto _ : state) {
        ContentResponse response;
        std::string error;
        if (!FromJson(text, response, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(response);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["doc_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ContentRead)->Unit(benchmark::kMillisecond);

// One root serves all passes: the first fills an empty model, and the later ones apply the same
// content over what the pass before left there.
void BM_ContentReadAndApply(benchmark::State& state) {
    Root root;
    const std::string text = ContentText();
    for (auto _ : state) {
        ContentResponse response;
        std::string error;
        FromJson(text, response, error);
        // An answer without a content record is passed on as null, so an empty field is not
        // dereferenced here.
        if (!root.content.ParseServerContentData(response.content ? &*response.content : nullptr))
            state.SkipWithError("content rejected");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["doc_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ContentReadAndApply)->Unit(benchmark::kMillisecond);

// The server's read of a content folder whose list holds the 2,000 pictures: the list parsed into
// the wire's record, the grades, the look-up tables and the answer's text made once.
void BM_ServerContentLoad(benchmark::State& state) {
    // mkdtemp writes the folder's name over the six X characters, so this has to be a writable
    // array ending in them, and the path below may only be taken after the call.
    char pattern[] = "/tmp/dovetide-bench-content-XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path dir = pattern;
    std::filesystem::create_directories(dir / "server");
    // The catalog's file holds the bare content object, so the wire's envelope with its status is
    // taken off here, before the timing starts.
    const auto document = nlohmann::json::parse(ContentText());
    // The stream is a temporary that dies at the end of the statement, which flushes and closes
    // the file before the first Load opens it.
    std::ofstream(dir / "server" / "content.json") << document["content"].dump();
    std::ofstream(dir / "server" / "main_config.json") << "{}";
    for (auto _ : state) {
        // A new catalog for each pass, so that every Load starts from an empty object. Opening and
        // reading the files is part of the time.
        gameserver::ContentCatalog catalog;
        std::string error;
        if (!catalog.Load(dir, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(catalog.WireText().size());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ServerContentLoad)->Unit(benchmark::kMillisecond);

// A player's state as the PostgreSQL store reads it in every request (its two parts), with the
// pictures dealt in the pass: none (arg 0), or 2,000 (a player at the end of a pass over the list).
void BM_ServerStateRead(benchmark::State& state) {
    gameserver::PlayerState player;
    player.id = 1;
    for (int i = 0; i < state.range(0); ++i)
        player.pictures.dealt.push_back("picture_" + std::to_string(10000 + i));
    // The pictures of the one current level have ids above the largest dealt one, picture_11999,
    // so the two groups do not overlap even with 2,000 dealt.
    player.pictures.levels = {{7, {"picture_12001", "picture_12002", "picture_12003"}}};
    // Both parts are written once, ahead of the loop; only reading them back into a new state is
    // timed.
    const std::string frequent = gameserver::SaveFrequentPart(player);
    const std::string rare = gameserver::SaveRarePart(player);
    for (auto _ : state) {
        gameserver::PlayerState read;
        if (!gameserver::LoadState(frequent, &rare, read)) state.SkipWithError("state refused");
        benchmark::DoNotOptimize(read.pictures.dealt.size());
    }
    state.counters["rare_bytes"] = static_cast<double>(rare.size());
}
BENCHMARK(BM_ServerStateRead)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_ContentNlohmannParse(benchmark::State& state) {
    const std::string text = ContentText();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ContentNlohmannParse)->Unit(benchmark::kMillisecond);

void BM_ContentSimdjsonParse(benchmark::State& state) {
    const std::string text = ContentText();
    // The parser lives outside the loop so that its buffers are reused from pass to pass. Each
    // parse overwrites the document before it, so an element must not be kept beyond its own pass.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        if (parser.parse(text).get(doc)) state.SkipWithError("simdjson failed");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ContentSimdjsonParse)->Unit(benchmark::kMillisecond);

// simdjson parsing the same bytes and mapping the pictures (the bulk of the document) onto their
// records, with the same checks of kinds.
void BM_ContentSimdjsonMapPictures(benchmark::State& state) {
    const std::string text = ContentText();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        if (parser.parse(text).get(doc)) state.SkipWithError("simdjson failed");
        std::vector<ServerPicture> pictures;
        simdjson::dom::array list;
        // A failed look-up is carried along the chain, so a missing "content", a missing
        // "pictures" and a value that is not an array all surface in this one check.
        if (doc["content"]["pictures"].get_array().get(list)) state.SkipWithError("no pictures");
        pictures.reserve(list.size());
        for (simdjson::dom::element item : list) {
            ServerPicture& p = pictures.emplace_back();
            std::string_view id;
            int64_t difficulty = 0;
            simdjson::dom::array differences;
            // Each get returns an error code, zero on success, so the chain stops at the first
            // field that is missing or of another kind.
            if (item["id"].get_string().get(id) || item["difficulty"].get_int64().get(difficulty) ||
                item["differences"].get_array().get(differences))
                state.SkipWithError("bad picture");
            // The view points into the parser's own buffer, which the next parse reuses; the
            // record needs its own copy.
            p.id.assign(id);
            p.difficulty = static_cast<std::int32_t>(difficulty);
            auto& out = p.differences.emplace();
            out.reserve(differences.size());
            for (simdjson::dom::element d : differences) out.push_back(static_cast<std::int32_t>(int64_t(d)));
        }
        benchmark::DoNotOptimize(pictures);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ContentSimdjsonMapPictures)->Unit(benchmark::kMillisecond);

// The content is applied once in a block of its own, so that its response and text are gone before
// the profile passes begin. Each pass then reads the profile text and applies it to the same
// model.
void BM_ProfileReadAndApply(benchmark::State& state) {
    Root root;
    {
        ContentResponse content;
        std::string error;
        FromJson(ContentText(), content, error);
        root.content.ParseServerContentData(&*content.content);
    }
    const std::string text = ProfileText();
    for (auto _ : state) {
        ProfileResponse response;
        std::string error;
        FromJson(text, response, error);
        if (!root.content.ParseServerProfileData(response.profile ? &*response.profile : nullptr))
            state.SkipWithError("profile rejected");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["doc_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ProfileReadAndApply)->Unit(benchmark::kMicrosecond);

// The profile is read once, and the same record is applied in every pass; taking this figure from
// BM_ProfileReadAndApply leaves roughly the cost of reading the text.
void BM_ProfileApplyOnly(benchmark::State& state) {
    Root root;
    {
        ContentResponse content;
        std::string error;
        FromJson(ContentText(), content, error);
        root.content.ParseServerContentData(&*content.content);
    }
    ProfileResponse response;
    std::string error;
    FromJson(ProfileText(), response, error);
    for (auto _ : state) root.content.ParseServerProfileData(&*response.profile);
}
BENCHMARK(BM_ProfileApplyOnly)->Unit(benchmark::kMicrosecond);

void BM_ProfileSimdjsonParse(benchmark::State& state) {
    const std::string text = ProfileText();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        if (parser.parse(text).get(doc)) state.SkipWithError("simdjson failed");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ProfileSimdjsonParse)->Unit(benchmark::kMicrosecond);

}  // namespace

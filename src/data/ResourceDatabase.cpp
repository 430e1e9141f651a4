/*
 * Turns a JSON document into lists of typed resource records and flattens those lists again for
 * registration. The text form parses and hands its result to the document form, which also serves
 * callers that already hold parsed JSON. There a single Reader does the work: its record builders
 * share one step for the common fields, and one list walker collects what they return. A bad
 * record costs just itself, while a document that isn't an object fails the whole database.
 */
#include "data/ResourceDatabase.h"

#include <nlohmann/json.hpp>

#include "core/Entry.h"
#include "engine/data/JsonNumbers.h"

namespace {

using Json = nlohmann::json;

// A value of the wrong type reads like an absent one: an Id of 5 gives an empty string, which Fill
// then rejects.
std::string Str(const Json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A number member; absent, not a number or beyond a float's range reads as `fallback`.
float Num(const Json& o, const char* key, float fallback = 0) {
    auto it = o.find(key);
    return it != o.end() ? engine::JsonFloatOf(*it).value_or(fallback) : fallback;
}

// A whole number member in [min, max]; nothing when it is present and is not one. Absent or null
// reads as 0.
std::optional<int> Whole(const Json& o, const char* key, int min, int max) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return 0;
    const auto value = engine::JsonIntegerOf<int>(*it);
    if (!value || *value < min || *value > max) return std::nullopt;
    return value;
}

// Lives for one FromDocument call, since it merely views the database name that its log lines use.
struct Reader {
    std::string_view database;
    int skipped = 0;

    void Skip(const std::string& why) {
        ++skipped;
        Entry::Log(LogErrorType::Warning,
                   "Resource database " + std::string(database) + ": a record is skipped (" + why + ")");
    }

    // Fills the common fields; false when the record cannot be used.
    bool Fill(const Json& o, BaseResourceData& record) {
        // The comma expression logs first and then yields false as the return value.
        if (!o.is_object()) return Skip("not an object"), false;
        record.Id = Str(o, "Id");
        if (record.Id.empty()) return Skip("no Id"), false;
        record.Path = Str(o, "Path");
        record.Bundle = Str(o, "Bundle");
        record.AtlasName = Str(o, "AtlasName");
        // An absent Type keeps the record's default kind, while a null or a fractional number such
        // as 2.0 is refused. The check also guards the lookup below, as operator[] on a constant
        // JSON object needs the key to exist.
        if (o.contains("Type")) {
            const auto type = o["Type"].is_number_integer() ? Whole(o, "Type", 0, 5) : std::nullopt;
            if (!type) return Skip("Type of " + record.Id + " is not a resource kind"), false;
            record.Type = static_cast<ResourceType>(*type);
        }
        return true;
    }

    std::shared_ptr<BaseResourceData> Base(const Json& o) {
        auto r = std::make_shared<BaseResourceData>();
        return Fill(o, *r) ? r : nullptr;
    }

    std::shared_ptr<SoundResourceData> Sound(const Json& o) {
        auto r = std::make_shared<SoundResourceData>();
        if (!Fill(o, *r)) return nullptr;
        // A sound without a Volume gets 1, whereas the other numbers fall back to 0.
        r->Volume = Num(o, "Volume", 1);
        r->Duration = Num(o, "Duration");
        // A number above these limits drops the sound, so they have to grow along with the enums.
        const auto soundType = Whole(o, "SoundType", 0, 3);
        const auto playMode = Whole(o, "PlayMode", 0, 2);
        if (!soundType || !playMode)
            return Skip("SoundType or PlayMode of " + r->Id + " out of range"), nullptr;
        r->SoundType = static_cast<SoundType>(*soundType);
        r->PlayMode = static_cast<SoundPlaymode>(*playMode);
        r->Offset = Num(o, "Offset");
        r->FadeTime = Num(o, "FadeTime");
        // A missing axis reads as 0; without a Position object the record keeps its default.
        if (auto p = o.find("Position"); p != o.end() && p->is_object())
            r->Position = {Num(*p, "x"), Num(*p, "y"), Num(*p, "z")};
        return r;
    }

    std::shared_ptr<VisualEffectResourceData> Effect(const Json& o) {
        auto r = std::make_shared<VisualEffectResourceData>();
        if (!Fill(o, *r)) return nullptr;
        r->Duration = Num(o, "Duration");
        return r;
    }

    // Appends what the builder accepts to the output. A null from the builder means the record was
    // refused and already logged, so it is just left out.
    template <class T, class F>
    void List(const Json& doc, const char* key, std::vector<std::shared_ptr<T>>& out, F make) {
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_array()) return;
        for (const auto& o : *it)
            if (auto r = make(o)) out.push_back(std::move(r));
    }
};

}  // namespace

std::optional<ResourceDatabase> ResourceDatabase::FromJson(std::string_view json, std::string_view name) {
    // The last argument turns off parse exceptions: malformed text gives a discarded value, which
    // FromDocument reports and turns into nothing.
    return FromDocument(Json::parse(json.begin(), json.end(), nullptr, false), name);
}

std::optional<ResourceDatabase> ResourceDatabase::FromDocument(const nlohmann::json& doc,
                                                               std::string_view name) {
    if (doc.is_discarded() || !doc.is_object()) {
        Entry::Log(LogErrorType::NotCriticalError,
                   "Resource database " + std::string(name) + " is not a JSON object");
        return std::nullopt;
    }
    Reader reader{name};
    ResourceDatabase db;
    if (auto groups = doc.find("BaseResources"); groups != doc.end() && groups->is_array()) {
        for (const auto& g : *groups) {
            // A group that isn't an object is passed over whole and doesn't count as a skipped
            // record.
            if (!g.is_object()) continue;
            BaseResourceGroup group{Str(g, "GroupTitle"), {}};
            reader.List(g, "Resources", group.Resources, [&](const Json& o) { return reader.Base(o); });
            db.BaseResources.push_back(std::move(group));
        }
    }
    if (auto groups = doc.find("SoundsGroups"); groups != doc.end() && groups->is_array()) {
        for (const auto& g : *groups) {
            if (!g.is_object()) continue;
            SoundResourceGroup group{Str(g, "GroupTitle"), {}};
            reader.List(g, "SoundResources", group.SoundResources,
                        [&](const Json& o) { return reader.Sound(o); });
            db.SoundsGroups.push_back(std::move(group));
        }
    }
    // The plain lists share this builder; effects need their own because they carry a duration.
    auto base = [&](const Json& o) { return reader.Base(o); };
    reader.List(doc, "Pictures", db.Pictures, base);
    reader.List(doc, "Promos", db.Promos, base);
    reader.List(doc, "Vanity", db.Vanity, base);
    reader.List(doc, "League", db.League, base);
    reader.List(doc, "Quests", db.Quests, base);
    reader.List(doc, "VisualEffects", db.VisualEffects, [&](const Json& o) { return reader.Effect(o); });
    return db;
}

// The order matters to the resource manager, where a later record replaces an earlier one with the
// same id: an id found in both BaseResources and Pictures ends up as the Pictures record. The
// records are shared, not copied, and sounds and effects are returned through their base type.
std::vector<std::shared_ptr<BaseResourceData>> ResourceDatabase::AllRecords() const {
    std::vector<std::shared_ptr<BaseResourceData>> all;
    for (const auto& g : BaseResources) all.insert(all.end(), g.Resources.begin(), g.Resources.end());
    for (const auto& g : SoundsGroups)
        all.insert(all.end(), g.SoundResources.begin(), g.SoundResources.end());
    for (const auto* list : {&Pictures, &Promos, &Vanity, &League, &Quests})
        all.insert(all.end(), list->begin(), list->end());
    all.insert(all.end(), VisualEffects.begin(), VisualEffects.end());
    return all;
}

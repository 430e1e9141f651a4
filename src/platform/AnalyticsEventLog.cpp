/*
 * Appends each analytics event to a file as one line of JSON. The file is opened and closed on
 * every call, so no stream is held between events.
 */
#include "platform/AnalyticsEventLog.h"

#include <fstream>
#include <system_error>

#include "core/Entry.h"
#include "engine/data/JsonWriter.h"
#include "engine/runtime/Runtime.h"

bool AnalyticsEventLog::Record(std::string_view service, std::string_view eventName,
                               const Parameters& parameters) {
    engine::JsonWriter writer;
    writer.BeginObject();
    writer.Key("service");
    writer.String(service);
    writer.Key("event");
    writer.String(eventName);
    writer.Key("params");
    writer.BeginObject();
    for (const auto& [name, value] : parameters) {
        writer.Key(name);
        writer.String(value);
    }
    writer.EndObject();
    writer.Key("unix_time");
    auto* entry = Entry::Instance();
    // Without a running Entry the event is still written, with time 0.
    writer.Double(entry ? entry->Runtime().GetClock().UnixNow() : 0.0);
    writer.EndObject();

    std::error_code ec;
    // The error code is not examined: if the folder is missing, opening the file fails and the
    // check below reports it.
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    std::ofstream out(_file, std::ios::app | std::ios::binary);
    out << writer.Text() << '\n';
    // Output is buffered, so a failed write may only show in the stream's state after the flush.
    out.flush();
    if (!out) {
        Entry::Log(LogErrorType::NotCriticalError,
                   "Analytics event not recorded: cannot write " + _file.string());
        return false;
    }
    return true;
}

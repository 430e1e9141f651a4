/*
 * Types the texts through one timer handle that changes roles: a repeating timer calls PrintNext
 * for each character, then a one-shot delay calls StartText for the next text. Both live in
 * _printingTimer, so Clear stops whichever is pending. The timers come from a host made on first
 * use; without a scheduler none starts.
 */
#include "ui/UITextPrinter.h"

#include "ui/UIServices.h"

namespace {
// Length in bytes of the UTF-8 sequence that starts with `lead`.
std::size_t SequenceLength(unsigned char lead) {
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so 2 bytes. A stray
    // continuation byte counts as 1, so typing still moves forward.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}
}  // namespace

engine::RoutineHost* UITextPrinter::Host() {
    if (!_host)
        if (engine::Scheduler* scheduler = UIServices::Scheduler())
            _host = std::make_unique<engine::RoutineHost>(*scheduler);
    return _host.get();
}

void UITextPrinter::StartPrinting(std::vector<std::string> texts) {
    ClearText();
    Clear();
    if (texts.empty()) return;
    _texts = std::move(texts);
    StartText(0);
}

void UITextPrinter::StartText(std::size_t index) {
    _currentTextIndex = index;
    _charIndex = 0;
    ClearText();
    engine::RoutineHost* host = Host();
    if (!host) return;
    _printingTimer = host->Repeat(
        CHAR_TIME, [this] { PrintNext(); }, engine::TimeStream::Real);
}

void UITextPrinter::PrintNext() {
    const std::string& full = _texts[_currentTextIndex];
    if (_charIndex < full.size()) {
        // Stops on sequence boundaries so that half a character is not shown; min keeps a
        // truncated last sequence inside the string.
        _charIndex =
            std::min(full.size(), _charIndex + SequenceLength(static_cast<unsigned char>(full[_charIndex])));
        if (_text) _text->SetText(full.substr(0, _charIndex));
    }
    if (_charIndex < full.size()) return;
    _printingTimer.Kill();
    if (_currentTextIndex + 1 < _texts.size()) {
        const std::size_t next = _currentTextIndex + 1;
        _printingTimer = Host()->Delay(
            TEXT_PAUSE, [this, next] { StartText(next); }, engine::TimeStream::Real);
        return;
    }
    OnComplete.Invoke();
}

// Stops the timer first, or it would go on typing; texts later in the list are not shown.
void UITextPrinter::ForceComplete() {
    Clear();
    if (_currentTextIndex < _texts.size()) {
        _charIndex = _texts[_currentTextIndex].size();
        if (_text) _text->SetText(_texts[_currentTextIndex]);
    }
    OnComplete.Invoke();
}

void UITextPrinter::Clear() {
    _printingTimer.Kill();
    _printingTimer = {};
}

void UITextPrinter::ClearText() {
    if (_text) _text->SetText({});
}

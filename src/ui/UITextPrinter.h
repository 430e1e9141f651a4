#pragma once
// A text that types itself: StartPrinting clears the text and types the first text of the list,
// one character (UTF-8 code point) every CHAR_TIME seconds of real time. When a text is typed out
// and more follow, the printer waits TEXT_PAUSE seconds and types the next one in its place; after
// the last text it raises OnComplete. ForceComplete shows the whole current text at once, stops
// and raises OnComplete; Clear stops without raising it; ClearText empties the text.

#include <memory>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Text.h"

class UITextPrinter : public engine::Component {
  public:
    static constexpr double CHAR_TIME = 0.03;
    static constexpr double TEXT_PAUSE = 1.5;

    engine::Event<> OnComplete;

    void Setup(engine::Text* text) { _text = text; }
    void StartPrinting(std::vector<std::string> texts);
    void ForceComplete();
    void Clear();
    void ClearText();
    bool IsPrinting() const { return _printingTimer.IsAlive(); }

  private:
    void StartText(std::size_t index);
    void PrintNext();
    engine::RoutineHost* Host();

    engine::Text* _text = nullptr;
    std::size_t _charIndex = 0;
    std::vector<std::string> _texts;
    std::size_t _currentTextIndex = 0;
    engine::TimerHandle _printingTimer;
    std::unique_ptr<engine::RoutineHost> _host;
};

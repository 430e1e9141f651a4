#pragma once
// Pages shown one at a time, with previous and next buttons. Init selects the first page. The
// previous button shows only after the first page, the next button only before the last.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

class SimpleButton;

class UIPageContainer : public engine::Component {
  public:
    void Setup(std::vector<engine::Node*> pages, SimpleButton* previousButton, SimpleButton* nextButton) {
        _pages = std::move(pages);
        _previousButton = previousButton;
        _nextButton = nextButton;
    }
    void Init();
    void ShowPrevious();
    void ShowNext();
    int CurrentPage() const { return _currentPageIndex; }

  private:
    void ShowCurrent();

    std::vector<engine::Node*> _pages;
    SimpleButton* _previousButton = nullptr;
    SimpleButton* _nextButton = nullptr;
    int _currentPageIndex = 0;
};

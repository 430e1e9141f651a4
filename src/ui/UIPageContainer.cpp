/*
 * Keeps one page index within range and redraws pages and buttons from it after each change.
 */
#include "ui/UIPageContainer.h"

#include <algorithm>

#include "ui/SimpleButton.h"

void UIPageContainer::Init() {
    _currentPageIndex = 0;
    ShowCurrent();
    if (_previousButton) _previousButton->Initialize([this] { ShowPrevious(); });
    if (_nextButton) _nextButton->Initialize([this] { ShowNext(); });
}

void UIPageContainer::ShowPrevious() {
    _currentPageIndex = std::max(0, _currentPageIndex - 1);
    ShowCurrent();
}

void UIPageContainer::ShowNext() {
    // Without pages this is 0 rather than -1, so the index never turns negative.
    const int last = std::max(0, static_cast<int>(_pages.size()) - 1);
    _currentPageIndex = std::min(last, _currentPageIndex + 1);
    ShowCurrent();
}

void UIPageContainer::ShowCurrent() {
    // Switching everything off first means the previously shown page need not be known. With no
    // pages, both buttons end up hidden.
    for (engine::Node* page : _pages) page->SetActive(false);
    const int count = static_cast<int>(_pages.size());
    if (_currentPageIndex < count) _pages[static_cast<std::size_t>(_currentPageIndex)]->SetActive(true);
    if (_previousButton) _previousButton->GetNode().SetActive(_currentPageIndex > 0);
    if (_nextButton) _nextButton->GetNode().SetActive(_currentPageIndex < count - 1);
}

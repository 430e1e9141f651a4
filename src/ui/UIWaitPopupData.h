#pragma once
// The next-match wait popup's data: the price of skipping the wait and the time left.

struct UIWaitPopupData {
    int Cost = 0;         // coins
    double WaitTime = 0;  // seconds
};

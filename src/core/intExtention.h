#pragma once
// Participant ids: the local player is 0, bots are 1, 2, ..., and a negative id names nobody.
class intExtention {
  public:
    static bool IsValid(int i) { return i >= 0; }
    static bool IsBot(int i) { return i > 0; }
    static bool IsRealPlayer(int i) { return i == 0; }
};

#pragma once
// The simulator's figures: per level and per picture difficulty, printed as a table or as CSV.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tools/sim/Simulator.h"

namespace sim {

struct LevelFigures {
    int matches = 0, botWins = 0, playerWins = 0, undecided = 0, rare = 0, stalls = 0, stallDecided = 0,
        wonAfterStall = 0;
    long long playerMedals = 0, botMedals = 0, penalties = 0, hints = 0, overBound = 0, rareOverBound = 0;
    std::vector<double> seconds;
};

struct DifficultyFigures {
    int pictures = 0, botFirst = 0, playerDone = 0, botDone = 0;
    double playerSeconds = 0, botSeconds = 0;
};

class Report {
  public:
    void Add(const MatchResult& match);

    const std::map<int, LevelFigures>& Levels() const { return _levels; }
    const std::map<int, DifficultyFigures>& Difficulties() const { return _difficulties; }
    LevelFigures All() const;
    double BotWinRate() const;

    // The readable table, headed by `title`.
    void PrintTable(std::FILE* out, const std::string& title) const;
    // CSV rows; `key` names the run (the pace) in the first column.
    static void PrintCsvHeader(std::FILE* out);
    void PrintCsv(std::FILE* out, const std::string& key) const;

  private:
    std::map<int, LevelFigures> _levels;
    std::map<int, DifficultyFigures> _difficulties;
};

// The q-quantile (0..1) of `values` (sorted in place); 0 when empty.
double Quantile(std::vector<double>& values, double q);

}  // namespace sim

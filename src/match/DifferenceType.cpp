/*
 * Turns a numeric difficulty code into the enum; codes outside 0 to 2, negatives included, become
 * NONE.
 */
#include "match/DifferenceType.h"

DifferenceType ToDifferenceType(std::int32_t difficulty) {
    switch (difficulty) {
        case 0:
            return DifferenceType::EASY;
        case 1:
            return DifferenceType::MEDIUM;
        case 2:
            return DifferenceType::HARD;
        default:
            return DifferenceType::NONE;
    }
}

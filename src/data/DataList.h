#pragma once
// Lists of the model. Every list is a reference object: a parse replaces a whole list with a new
// one and never edits the old one, so a holder of an old list keeps the old data. A null list is
// absent (not filled yet). Records other than PictureData are shared by reference as well.

#include <memory>
#include <vector>

template <class T>
using DataList = std::shared_ptr<std::vector<T>>;

// A list of reference records.
template <class T>
using RecordList = DataList<std::shared_ptr<T>>;

template <class T>
DataList<T> MakeDataList() {
    return std::make_shared<std::vector<T>>();
}

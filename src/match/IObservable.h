#pragma once
// Something observers of type TObserver can watch. Observers are not owned: one removes itself
// before it dies.

template <class TObserver>
class IObservable {
  public:
    virtual ~IObservable() = default;
    virtual void AddObserver(TObserver* observer) = 0;
    virtual void RemoveObserver(TObserver* observer) = 0;
};

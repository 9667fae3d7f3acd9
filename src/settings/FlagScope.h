#pragma once
// Sets a re-entrancy flag for the life of the scope and puts back what it
// held, so a flag is never left set between operations.

namespace halcyonite {

class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = previous_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};

} // namespace halcyonite

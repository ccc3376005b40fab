#pragma once
// A metadata record handed to the Orvix client: a category and text values by key.

#include <map>
#include <string>

namespace sdk::orvix {

class MetaData {
public:
    explicit MetaData(std::string category) : category_(std::move(category)) {}
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }
    [[nodiscard]] const std::string& category() const { return category_; }
    [[nodiscard]] const std::map<std::string, std::string>& values() const { return values_; }

private:
    std::string category_;
    std::map<std::string, std::string> values_;
};

}  // namespace sdk::orvix

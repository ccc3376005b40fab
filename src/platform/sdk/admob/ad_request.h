#pragma once
// A load request, with the extras (key and value) the network reads, such as "npa".

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace sdk::admob {

class AdRequest {
public:
    class Builder {
    public:
        Builder& add_extra(std::string key, std::string value);
        [[nodiscard]] AdRequest build() const;

    private:
        std::map<std::string, std::string> extras_;
    };

    [[nodiscard]] const std::map<std::string, std::string>& extras() const { return extras_; }
    /// The extras as a JSON object (for the event sink).
    [[nodiscard]] nlohmann::json extras_json() const;

private:
    std::map<std::string, std::string> extras_;
};

}  // namespace sdk::admob

/*
 * Collects extras by key and copies them into a finished request, which can list them as JSON.
 */
#include "platform/sdk/admob/ad_request.h"

namespace sdk::admob {

AdRequest::Builder& AdRequest::Builder::add_extra(std::string key, std::string value) {
    // A key added again replaces its earlier value.
    extras_[std::move(key)] = std::move(value);
    return *this;
}

AdRequest AdRequest::Builder::build() const {
    AdRequest request;
    request.extras_ = extras_;
    return request;
}

nlohmann::json AdRequest::extras_json() const {
    // Made an object up front so that a request without extras gives {} and not null.
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, value] : extras_) j[key] = value;
    return j;
}

}  // namespace sdk::admob

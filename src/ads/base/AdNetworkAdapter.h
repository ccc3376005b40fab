#pragma once
// Common root of the four adapter contracts, so that the registry can hold any of them.

namespace Pelmora::Base {

class AdNetworkAdapter {
public:
    virtual ~AdNetworkAdapter() = default;
    AdNetworkAdapter(const AdNetworkAdapter&) = delete;
    AdNetworkAdapter& operator=(const AdNetworkAdapter&) = delete;

protected:
    AdNetworkAdapter() = default;
};

}  // namespace Pelmora::Base

/*
 * Asks macOS which proxy applies to a URL and writes the answer as a proxy URL for curl. Whatever
 * fails or is missing on the way gives no value.
 */
#include <memory>

#include <CFNetwork/CFNetwork.h>

#include "net/system_proxy.h"

namespace korvalune {
namespace {

template <class Object>
auto own(Object* object) {
    // For references that a Create or Copy function returned; those from a Get function are
    // borrowed and must not be released. `CFRelease` crashes on null, but `unique_ptr` does not
    // call it then.
    return std::unique_ptr<Object, decltype(&CFRelease)>(object, CFRelease);
}

std::optional<std::string> describe(CFDictionaryRef proxy) {
    const auto host = static_cast<CFStringRef>(CFDictionaryGetValue(proxy, kCFProxyHostNameKey));
    const auto port = static_cast<CFNumberRef>(CFDictionaryGetValue(proxy, kCFProxyPortNumberKey));
    char name[256];
    int number = 0;
    // An entry for a direct connection has no host and ends here, as does a name too long for the
    // buffer.
    if (!host || !port || !CFStringGetCString(host, name, sizeof name, kCFStringEncodingUTF8) ||
        !CFNumberGetValue(port, kCFNumberIntType, &number)) {
        return std::nullopt;
    }
    // With "socks5h" the proxy looks the host up, not this machine. Every other type is addressed
    // as an http proxy.
    const bool is_socks = CFEqual(CFDictionaryGetValue(proxy, kCFProxyTypeKey), kCFProxyTypeSOCKS);
    return fmt::format("{}://{}:{}", is_socks ? "socks5h" : "http", name, number);
}

}  // namespace

std::optional<std::string> system_proxy_for(const Url& url) {
    const std::string origin = url.origin();
    const auto target =
        own(CFURLCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(origin.data()),
                                 static_cast<CFIndex>(origin.size()), kCFStringEncodingUTF8, nullptr));
    const auto settings = own(CFNetworkCopySystemProxySettings());
    if (!target || !settings) return std::nullopt;
    const auto proxies = own(CFNetworkCopyProxiesForURL(target.get(), settings.get()));
    if (!proxies || CFArrayGetCount(proxies.get()) == 0) return std::nullopt;
    // The list is in order of preference and only its first entry is used. The entry belongs to
    // `proxies`, which outlives this call.
    return describe(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(proxies.get(), 0)));
}

}  // namespace korvalune

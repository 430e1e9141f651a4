#pragma once
// What the content delivery network serves, and the flags of the served configuration:
//   GET  /Configs/Production/DovetideAndroid/{version}/main_config.json  the configuration template
//        with every server and bundle address set to this server and the current flags
//   GET  /bundles/android-{version}/{name}  a bundle file (safe names inside the bundles folder only)
//   GET  /admin/flags   the flags; POST /admin/flags  changes them
// The admin route answers loopback callers only, refuses any request that carries an Origin header
// (a web page's request) or, for a change, a body that is not declared JSON, and a change needs the
// admin token of this start in the header "X-Admin-Token".

#include <httplib.h>

#include <mutex>
#include <string>

#include "gameserver/ContentCatalog.h"
#include "gameserver/GameServer.h"
#include "gameserver/Transport.h"

namespace gameserver {

class CdnRoutes {
  public:
    CdnRoutes(const ContentCatalog& content, ConfigFlags flags, std::string adminToken)
        : _content(content), _flags(flags), _adminToken(std::move(adminToken)) {}

    // `base` is the server's address, "http://HOST:PORT".
    void Register(Transport& http, std::string base);

    ConfigFlags Flags() const;
    void SetFlags(const ConfigFlags& flags);

  private:
    bool AdminAllowed(const httplib::Request& req, httplib::Response& res, bool change) const;
    std::string Config() const;
    void Bundle(const httplib::Request& req, httplib::Response& res) const;

    const ContentCatalog& _content;
    std::string _base;
    mutable std::mutex _mutex;
    ConfigFlags _flags;
    const std::string _adminToken;
};

}  // namespace gameserver

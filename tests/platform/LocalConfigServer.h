// A remote-configuration server on 127.0.0.1 for tests: /good answers a flat object of values,
// /slow holds its answer back until the server stops (however long a test takes to get there), /error answers 500, /malformed a broken body,
// /nested an object inside the object, /big more than a kilobyte. Counts the requests of each path.
// Started by its constructor on a free port, stopped by its destructor.
#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace lasso::test {

class LocalConfigServer {
 public:
  LocalConfigServer() {
    Serve("/good", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(_mutex);
      res.set_content(goodBody, "application/json");
    });
    Serve("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(_mutex);
      _release.wait(lock, [this] { return _stopping; });
      res.set_content("{\"late\": true}", "application/json");
    });
    Serve("/error", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("{\"error\": \"internal\"}", "application/json");
    });
    Serve("/malformed", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"isturnonads\": tru", "application/json");
    });
    Serve("/nested", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"ads\": {\"isturnonads\": true}}", "application/json");
    });
    Serve("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"padding\": \"" + std::string(4096, 'x') + "\"}", "application/json");
    });
    _port = _server.bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("the test server cannot listen on 127.0.0.1");
    _thread = std::thread([this] {
      _server.listen_after_bind();
      _listenEnded = true;
    });
    // Bound and listening already: a request made before the accept loop runs waits in the backlog.
    // But stop() does nothing until that loop runs, which would then wait in accept for ever: a test
    // that ends first (one that asks nothing of the server) would hang in the destructor.
    while (!_server.is_running() && !_listenEnded) std::this_thread::yield();
  }
  ~LocalConfigServer() {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _release.notify_all();
    _server.stop();
    _thread.join();
  }
  LocalConfigServer(const LocalConfigServer&) = delete;
  LocalConfigServer& operator=(const LocalConfigServer&) = delete;

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
  int Requests(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto it = _requests.find(path);
    return it == _requests.end() ? 0 : it->second;
  }
  void SetGoodBody(std::string body) {
    std::lock_guard lock(_mutex);
    goodBody = std::move(body);
  }

 private:
  template <class Handler>
  void Serve(const std::string& path, Handler handler) {
    _server.Get(path, [this, path, handler](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(_mutex);
        ++_requests[path];
      }
      handler(req, res);
    });
  }

  httplib::Server _server;
  std::thread _thread;
  std::atomic<bool> _listenEnded{false};
  int _port = 0;
  mutable std::mutex _mutex;  // guards the fields below
  std::condition_variable _release;
  bool _stopping = false;
  std::map<std::string, int> _requests;
  std::string goodBody = R"({"isturnonads": false, "cappingtimeinter": "45", "level_cap": 7, "ratio": 0.5})";
};

}  // namespace lasso::test

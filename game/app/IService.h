// A plain service that start-up may create and initialise.
#pragma once

class IService {
 public:
  virtual ~IService() = default;
  virtual void Init() = 0;
};

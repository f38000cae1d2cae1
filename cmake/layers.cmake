# Which modules a module's files may include, besides its own folder. A module
# is the longest folder below that names it; tests, benchmarks and tools may
# include anything. Keep this table and the one in CONTRIBUTING.md alike.
set(TESMO_LAYERS
  "platform="
  "platform/gui=platform"
  "shared/text="
  "shared/protocol=shared/text platform"
  "scene3d=platform"
  "scene3d/gl=scene3d platform"
  "runner=shared platform"
  "runner/things=runner shared platform"
  "host/registry=shared/text platform"
  "host/start=host/registry shared platform"
  "host/scene/table=shared platform"
  "host/scene/catalogue=host/registry shared platform"
  "host/context=host/scene/table host/scene/catalogue host/start host/registry shared platform"
  "host/scene/model=host/context host/scene/table shared scene3d platform"
  "host/scene/view=host/context host/scene/table shared scene3d platform"
  "host/paint/image=shared platform"
  "host/paint/fonts=host/paint/image shared platform"
  "host/paint/overlay=host/paint/fonts host/paint/image shared platform"
  "host/paint/script=host/paint/overlay host/paint/fonts host/paint/image shared platform"
  "host/protocol=host/context host/scene host/paint host/start host/registry shared scene3d platform"
  "host/area/button=host/paint shared platform"
  "host/config=host/area/button host/context host/scene host/paint host/start host/registry shared scene3d platform"
  "host/area=host/config host/protocol host/context host/scene host/paint host/start host/registry shared scene3d platform"
  "host/control=host/area host/config host/protocol host/context host/scene host/paint host/start host/registry shared scene3d platform"
  "host=host shared scene3d platform")

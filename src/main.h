#pragma once

// The demo application: its plugin, scene set-up, run control and camera orbit.

import { writeFileSync } from "node:fs";
import { join } from "node:path";

import type { Child } from "./child";
import type { Home } from "./home";
import { waitFor } from "./wait";

// No service folders: nothing of the machine's own desktop is started on demand.
const busConfiguration = (address: string) => `<busconfig>
  <type>session</type>
  <listen>${address}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/>
  </policy>
</busconfig>`;

/** Gives the home a session bus with a real, unlocked keyring on it, and returns the keyring's process. */
export async function startKeyring(home: Home): Promise<Child> {
  const configuration = join(home.tmp, "bus.conf");
  writeFileSync(configuration, busConfiguration(String(home.env.DBUS_SESSION_BUS_ADDRESS)));
  const bus = home.spawn("dbus-daemon", [`--config-file=${configuration}`, "--nofork", "--print-address"]);
  await waitFor("the session bus", () => bus.stdout);

  const keyring = home.spawn(
    "gnome-keyring-daemon",
    ["--foreground", "--unlock", "--components=secrets"],
    {},
    "keyring password",
  );
  await waitFor("the keyring", () =>
    home
      .run("dbus-send", [
        "--print-reply",
        "--dest=org.freedesktop.secrets",
        "/org/freedesktop/secrets/aliases/default",
        "org.freedesktop.DBus.Properties.Get",
        "string:org.freedesktop.Secret.Collection",
        "string:Locked",
      ])
      .includes("false"),
  );
  return keyring;
}

"""A private session bus with the accessibility bus and its registry, as a
desktop session starts them, for suites that read the program as a screen
reader does. Nothing of the user's own buses is reached."""

import subprocess

import waiting


def start(start, env, timeout=10.0):
    """Starts the buses through start(argv, stdout=...) and sets env's
    DBUS_SESSION_BUS_ADDRESS; returns the accessibility bus's address. Programs
    given env find the accessibility bus through org.a11y.Bus, as on a desktop:
    Qt 6.4 given AT_SPI_BUS_ADDRESS connects but never registers with the registry."""
    env.pop("AT_SPI_BUS_ADDRESS", None)
    bus = start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE)
    address = bus.stdout.readline().decode().strip()
    if not address:
        raise RuntimeError("the session bus gave no address")
    env["DBUS_SESSION_BUS_ADDRESS"] = address

    # The launcher starts the accessibility bus and answers org.a11y.Bus on the
    # session bus; the registry then joins the accessibility bus.
    start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

    def bus_address():
        result = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                                 "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=env, capture_output=True, text=True)
        return result.stdout.strip() if result.returncode == 0 else None
    accessibility_bus = waiting.wait_until(bus_address, "the accessibility bus", timeout)
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                    "variant:boolean:true"], env=env, check=True, capture_output=True)
    start(["/usr/libexec/at-spi2-registryd"])

    def registry():
        result = subprocess.run(["dbus-send", "--bus=" + accessibility_bus, "--print-reply",
                                 "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.atspi.Registry"],
                                env=env, capture_output=True, text=True)
        return "boolean true" in result.stdout
    waiting.wait_until(registry, "the accessibility registry", timeout)
    return accessibility_bus

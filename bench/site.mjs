// A site as an engineer would have built it, the same on every run: its
// device library and its formula list, for the page's benchmarks.
// A fixed sequence, so that every run seeds the same lists.
function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
  };
}

const pad = (n, w) => String(n).padStart(w, '0');
const KIND = { '01': 'Датчик дымовой', '02': 'Датчик тепловой', '03': 'ИПР', '05': 'Оповещатель' };

// Devices spread evenly over the zones; in each zone mostly detectors (smoke,
// heat, manual call points) and every fifth a sounder. Loops of 250
// addresses, four loops per panel, as the form would number them.
export function makeDevices(count, zones) {
  const devices = [];
  for (let i = 0; i < count; i++) {
    const loop = Math.floor(i / 250);
    const zone = pad(1 + Math.floor((i * zones) / count), 2);
    const type = ['01', '01', '02', '03', '05'][i % 5];
    const addr = pad(1 + (i % 250), 3);
    devices.push({
      name: `${KIND[type]} зона ${zone} адр ${addr}`,
      ppkp: pad(1 + Math.floor(loop / 4), 2),
      shs: String(1 + (loop % 4)),
      zone,
      addr,
      type,
      id: `d${i + 1}`,
    });
  }
  return devices;
}

const code = (d) => d.ppkp + d.shs + d.zone + d.addr + d.type;
const hex2 = (n) => n.toString(16).toUpperCase().padStart(2, '0');

// Formulas as the editor writes them: detectors of a zone, joined by "+" (or)
// or now and then "x" (and), switch on sounders of the same zone or of the
// next one, at once or after a delay. About one in forty repeats an earlier
// one, as happens when two people merge their lists.
export function makeFormulas(count, devices, seed) {
  const next = random(seed);
  const pick = (list) => list[Math.floor(next() * list.length)];
  const byZone = new Map();
  for (const d of devices) {
    const z = byZone.get(d.zone) ?? { detectors: [], sounders: [] };
    (d.type === '05' ? z.sounders : z.detectors).push(d);
    byZone.set(d.zone, z);
  }
  const zones = [...byZone.keys()].sort();
  const formulas = [];
  while (formulas.length < count) {
    if (formulas.length > 10 && next() < 0.025) {
      formulas.push(pick(formulas));
      continue;
    }
    const zi = Math.floor(next() * zones.length);
    const here = byZone.get(zones[zi]);
    const there = next() < 0.2 ? byZone.get(zones[(zi + 1) % zones.length]) : here;
    const op = next() < 0.15 ? 'x' : '+';
    const triggers = Array.from({ length: 1 + Math.floor(next() * 3) }, () => code(pick(here.detectors)) + '0100');
    const delay = pick([0, 0, 0, 10, 30, 60]);
    const actions = Array.from({ length: 1 + Math.floor(next() * 2) }, () => code(pick(there.sounders)) + '01' + hex2(delay));
    formulas.push(triggers.join(op) + '=' + actions.join('+'));
  }
  return formulas;
}


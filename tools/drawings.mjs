#!/usr/bin/env node
// drawings.mjs FOLDER        writes the Noto drawings that the game uses into FOLDER, as plain SVG
// drawings.mjs --find REGEX  lists the drawings whose names match
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const script = fileURLToPath(import.meta.url);
const root = path.dirname(path.dirname(script));
const source = path.join(root, 'node_modules/@iconify-json/noto/icons.json');

let parsed;
const collection = () => (parsed ??= JSON.parse(fs.readFileSync(source, 'utf8')));
const allNames = () => [...Object.keys(collection().icons), ...Object.keys(collection().aliases)];

function* filesIn(folder) {
    if (!fs.existsSync(folder)) return;
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
        const file = path.join(folder, entry.name);
        if (entry.isDirectory()) yield* filesIn(file);
        else yield file;
    }
}

// Any attribute of an art file may end up as a drawing's name, through a recipe's parameter.
function mentionedNames() {
    const names = new Set();
    const collect = (folder, pattern) => {
        for (const file of filesIn(path.join(root, folder))) {
            for (const match of fs.readFileSync(file, 'latin1').matchAll(pattern)) names.add(match[1]);
        }
    };
    collect('assets/art', /="([a-z0-9-]+)"/g);
    for (const folder of ['assets', 'content', 'src', 'tests', 'bench']) collect(folder, /drawing\/([a-z0-9-]+)/g);
    return names;
}

function parse(text) {
    const open = [{ tag: 'g', attributes: {}, children: [] }];
    for (const [, closing, tag, rest, empty] of text.matchAll(/<(\/?)(\w+)([^>]*?)(\/?)>/g)) {
        if (closing) {
            open.pop();
            continue;
        }
        const pairs = [...rest.matchAll(/([\w:-]+)="([^"]*)"/g)].map(([, name, value]) => [name, value]);
        const element = { tag, attributes: Object.fromEntries(pairs), children: [] };
        open.at(-1).children.push(element);
        if (!empty) open.push(element);
    }
    return open[0];
}

function* descendants(element) {
    yield element;
    for (const child of element.children) yield* descendants(child);
}

const isGradient = element => element.tag.endsWith('Gradient');

// The rasteriser knows neither `use` nor clip paths: the first is expanded, and clipped shapes (shading, mostly)
// are dropped, since they would spill over their outline. Gradients move to the front, with their references resolved.
function flatten(body) {
    const top = parse(body);
    const all = [...descendants(top)];
    const byId = new Map(all.map(element => [`#${element.attributes.id}`, element]));
    const target = element => byId.get(element.attributes.href ?? element.attributes['xlink:href']);
    const write = (tag, attributes, inner) => {
        const kept = Object.entries(attributes).filter(([name]) => !name.endsWith('href'));
        return `<${tag}${kept.map(([name, value]) => ` ${name}="${value}"`).join('')}>${inner}</${tag}>`;
    };
    const shapes = element => element.children.map(shape).join('');
    const shape = element => {
        if (['defs', 'clipPath', 'symbol'].includes(element.tag) || isGradient(element)) return '';
        if (element.attributes['clip-path']) return '';
        if (element.tag !== 'use') return write(element.tag, element.attributes, shapes(element));
        const used = target(element);
        if (!used) return '';
        return write('g', element.attributes, used.tag === 'symbol' ? shapes(used) : shape(used));
    };
    const gradient = element => {
        const base = target(element) ?? element;
        const stops = shapes(element.children.length ? element : base);
        return write(element.tag, { ...base.attributes, ...element.attributes }, stops);
    };
    return `<defs>${all.filter(isGradient).map(gradient).join('')}</defs>${shapes(top)}`;
}

function svgOf(name) {
    const { icons, aliases, width, height } = collection();
    const icon = { left: 0, top: 0, width, height, ...(icons[name] ?? icons[aliases[name].parent]) };
    const side = Math.max(icon.width, icon.height);
    const box = `${icon.left - (side - icon.width) / 2} ${icon.top - (side - icon.height) / 2} ${side} ${side}`;
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${side}" height="${side}" viewBox="${box}">` +
        `${flatten(icon.body)}</svg>\n`;
}

function copyOut(folder) {
    // The list of names spares most runs the reading of the whole collection.
    const index = path.join(folder, 'names.txt');
    const changed = file => fs.statSync(file).mtimeMs;
    if (!fs.existsSync(index) || changed(index) < Math.max(changed(script), changed(source))) {
        fs.rmSync(folder, { recursive: true, force: true });
        fs.mkdirSync(folder, { recursive: true });
        fs.writeFileSync(index, allNames().join('\n'));
    }
    const known = new Set(fs.readFileSync(index, 'utf8').split('\n'));
    for (const name of mentionedNames()) {
        const file = path.join(folder, `${name}.svg`);
        if (known.has(name) && !fs.existsSync(file)) fs.writeFileSync(file, svgOf(name));
    }
}

const [first, second] = process.argv.slice(2);
if (first === '--find' && second) {
    console.log(allNames().filter(name => new RegExp(second).test(name) && !name.includes('skin-tone')).join('\n'));
} else if (first && !first.startsWith('-')) {
    copyOut(first);
} else {
    console.error('usage: drawings.mjs FOLDER | --find REGEX');
    process.exit(2);
}

import { LayerGroup, type GridLayer, type TileEvent } from "leaflet";
import { PMTiles } from "pmtiles";
import { leafletLayer } from "protomaps-leaflet";
import { ignoreFailure, tilesUrl } from "../api";
import { mapThemeEarthColor, type Flavor } from "./mapTheme";

export const basemapCredit = "© OpenStreetMap contributors · Protomaps";

interface LoadingLayer {
  _loading: boolean;
  _noTilesToLoad(): boolean;
}

/**
 * After its last tile a Leaflet layer asks for an animation frame, to prune tiles that without fading it has pruned
 * already. In a hidden window that request never ends, and would keep each captured map's tiles in memory.
 */
function finishLoadingWithoutAFrame(layer: LoadingLayer): void {
  const hasAllTiles = layer._noTilesToLoad.bind(layer);
  layer._noTilesToLoad = () => {
    if (hasAllTiles()) layer._loading = false;
    return false;
  };
}

/**
 * A canvas out of sight only records what is drawn on it, and paints when its pixels are first needed. Asking for
 * them at once moves that work from the photograph into the wait before it.
 */
function paintNow({ tile }: TileEvent): void {
  createImageBitmap(tile).then((bitmap) => bitmap.close(), ignoreFailure);
}

/** The background of every map: vector tiles of one archive, drawn in the page. */
export class Basemap extends LayerGroup {
  constructor(private readonly flavor: Flavor) {
    super();
    this.redraw();
  }

  /**
   * Draws every tile again, on a new layer: the archive's reader would remember a failed read for good, and
   * Leaflet's own redraw asks for tiles that do not exist at a fractional zoom.
   */
  redraw(): void {
    const tiles = leafletLayer({
      url: new PMTiles(tilesUrl()),
      flavor: this.flavor,
      lang: "en",
      attribution: basemapCredit,
      // Exported pictures have twice the map's size, whatever the screen.
      devicePixelRatio: Math.max(2, window.devicePixelRatio),
    });
    tiles.backgroundColor = mapThemeEarthColor(this.flavor);
    finishLoadingWithoutAFrame(tiles as unknown as LoadingLayer);
    this.clearLayers().addLayer((tiles as unknown as GridLayer).on("tileload", paintNow));
  }
}
